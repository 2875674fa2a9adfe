// The program's working directory in the browser: /save, kept in the browser's IndexedDB between
// visits. Files packed with the page under /seed are copied in when they are missing, as the
// desktop launcher seeds its data directory. Whatever the program writes there is saved shortly
// after the file is closed or renamed.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var dir = '/save';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  var syncing = false;
  var again = false;
  var timer = 0;
  function save() {
    timer = 0;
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
    if (typeof path === 'string' && path.indexOf(dir + '/') === 0 && !timer) {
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
  addRunDependency('saved-files');
  FS.syncfs(true, function(error) {
    if (error) console.warn('reading saved files failed: ' + error);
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
    removeRunDependency('saved-files');
  });
});
