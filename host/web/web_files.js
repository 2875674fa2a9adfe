// The program's working directory in the browser: /save, kept in the browser's IndexedDB between
// visits. Files packed with the page under /seed are copied in when they are missing, as the
// desktop launcher seeds its data directory. Whatever the program writes there is saved shortly
// after the file is closed or renamed.
//
// A browser without IndexedDB, or one that refuses this page its site data, still plays: /save is
// then kept in memory only, and Module.onStorageMissing(reason) is told once so that the page can
// say so. A saved record the program cannot read stays as it is (the program reports it); the page
// offers Module.resetSavedFiles(done) to delete every saved file.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var dir = '/save';
  var storage = null;
  try {
    storage = typeof indexedDB !== 'undefined' ? indexedDB : null;
  } catch (e) {
    // Some browsers throw on the mere look when site data is blocked.
  }
  var kept = !!storage;
  function missing(reason) {
    kept = false;
    Module['savedFilesKept'] = false;
    if (Module['onStorageMissing']) Module['onStorageMissing'](String(reason));
  }
  Module['savedFilesKept'] = kept;
  FS.mkdir(dir);
  if (kept) FS.mount(IDBFS, {}, dir);
  var syncing = false;
  var again = false;
  var timer = 0;
  function save() {
    timer = 0;
    if (!kept) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function(error) {
      syncing = false;
      if (error) console.warn('saving files failed: ' + error);
      if (Module['onFilesSaved']) Module['onFilesSaved'](error);
      if (again) {
        again = false;
        save();
      }
    });
  }
  function touched(path) {
    if (kept && typeof path === 'string' && path.indexOf(dir + '/') === 0 && !timer) {
      timer = setTimeout(save, 50);
    }
  }
  ['close', 'rename', 'unlink'].forEach(function(name) {
    var original = FS[name];
    FS[name] = function(a, b) {
      var result = original.apply(FS, arguments);
      touched(name === 'close' ? a && a.path : name === 'rename' ? b : a);
      return result;
    };
  });
  Module['saveFiles'] = save;
  // Deletes the saved folder (IDBFS keeps it as one database named after the mount point); done
  // runs when it is gone or could not be deleted. Nothing is saved afterwards.
  Module['resetSavedFiles'] = function(done) {
    kept = false;
    if (timer) clearTimeout(timer);
    timer = 0;
    if (!storage) {
      done();
      return;
    }
    var db = IDBFS.dbs[dir];
    if (db) db.close();
    delete IDBFS.dbs[dir];
    var request;
    try {
      request = storage.deleteDatabase(dir);
    } catch (e) {
      done();
      return;
    }
    request.onsuccess = request.onerror = request.onblocked = function() { done(); };
  };
  function seed() {
    var seeds = [];
    try {
      seeds = FS.readdir('/seed').filter(function(name) { return name !== '.' && name !== '..'; });
    } catch (e) {
    }
    seeds.forEach(function(name) {
      var target = dir + '/' + name;
      if (!FS.analyzePath(target).exists) FS.writeFile(target, FS.readFile('/seed/' + name));
    });
    FS.chdir(dir);
  }
  if (!kept) {
    missing('no IndexedDB');
    seed();
    return;
  }
  addRunDependency('saved-files');
  FS.syncfs(true, function(error) {
    if (error) {
      // Refused (site data blocked) or broken: play from memory rather than not at all.
      missing(error && error.message ? error.message : error);
      delete IDBFS.dbs[dir];
    }
    seed();
    removeRunDependency('saved-files');
  });
});
