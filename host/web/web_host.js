// The page's half of the browser host (an Emscripten JS library): the canvas, the pointer, the
// keyboard and mouse, the speaker and the clock. The C++ half is web_backend.cpp.

var WebHostLibrary = {
  $WebHost: {
    width: 640,
    height: 480,
    queue: [],
    waker: null,
    toneHz: 0,
    audio: null,
    logs: null,
    // How often the program gave the browser its turn and showed a picture (for measurements).
    stats: {waits: 0, presents: 0},

    // Ends a wait early when the page has something for the program.
    wake: function() {
      if (WebHost.waker) WebHost.waker();
    },

    push: function(event) {
      WebHost.queue.push(event);
      WebHost.wake();
    },

    // The largest whole factor at which the picture fits the page, at least 1. In the sharp fill
    // mode the picture fills the page at any factor of at least 1 instead, keeping 4:3: it is
    // enlarged by a whole factor without smoothing first, then smoothed to the last fraction.
    fit: function() {
      var fits = Math.min(window.innerWidth / WebHost.width, window.innerHeight / WebHost.height);
      var scale = WebHost.sharp ? Math.max(1, fits) : Math.max(1, Math.floor(fits));
      WebHost.scale = scale;
      var box = WebHost.box.style;
      box.width = (WebHost.width * scale) + 'px';
      box.height = (WebHost.height * scale) + 'px';
      WebHost.pointer.style.width = (16 * scale) + 'px';
      WebHost.pointer.style.height = (16 * scale) + 'px';
      if (WebHost.sharp) {
        var whole = Math.ceil(scale);
        WebHost.sharp.width = WebHost.width * whole;
        WebHost.sharp.height = WebHost.height * whole;
        WebHost.drawSharp();
      }
      WebHost.placePointer();
    },

    drawSharp: function() {
      var sharp = WebHost.sharp;
      var context = sharp.getContext('2d');
      context.imageSmoothingEnabled = false;
      context.drawImage(WebHost.canvas, 0, 0, sharp.width, sharp.height);
    },

    placePointer: function() {
      var s = WebHost.scale || 1;
      WebHost.pointer.style.transform =
          'translate(' + (WebHost.pointerX * s) + 'px,' + (WebHost.pointerY * s) + 'px)';
    },

    // Page coordinates to the picture's 640x480, clamped to the picture.
    picturePoint: function(e) {
      var rect = WebHost.canvas.getBoundingClientRect();
      var x = Math.floor((e.clientX - rect.left) * WebHost.width / Math.max(1, rect.width));
      var y = Math.floor((e.clientY - rect.top) * WebHost.height / Math.max(1, rect.height));
      x = Math.min(WebHost.width - 1, Math.max(0, x));
      y = Math.min(WebHost.height - 1, Math.max(0, y));
      WebHost.pointerX = x;
      WebHost.pointerY = y;
      WebHost.placePointer();
      return {x: x, y: y};
    },

    modsOf: function(e) {
      return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
    },

    // Browsers let a page make sound only after the user has pressed a key or clicked.
    // Once made, the context is resumed by the next tone (applyTone), not by every key.
    startAudio: function() {
      if (WebHost.audio) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      var audio = new Context({latencyHint: 'interactive'});
      // The browser's square wave is band-limited; one oscillator kept running keeps its phase
      // across tone changes, and the gain ramps so that no start or stop clicks.
      var osc = audio.createOscillator();
      osc.type = 'square';
      var gain = audio.createGain();
      gain.gain.value = 0;
      osc.connect(gain);
      gain.connect(audio.destination);
      osc.start();
      WebHost.audio = audio;
      WebHost.osc = osc;
      WebHost.gain = gain;
      WebHost.applyTone();
    },

    applyTone: function() {
      if (!WebHost.audio) return;
      var now = WebHost.audio.currentTime;
      var hz = WebHost.toneHz;
      var audible = hz > 0 && hz < WebHost.audio.sampleRate / 2;
      if (audible) WebHost.osc.frequency.setValueAtTime(hz, now);
      WebHost.gain.gain.cancelScheduledValues(now);
      WebHost.gain.gain.setTargetAtTime(audible ? 0.12 : 0, now, 0.0015);
      WebHost.restAudio(audible);
    },

    // A running context keeps the browser's audio process busy even when silent: after
    // silenceMs without a tone it is suspended (as the window closes its sound device), and the
    // next tone resumes it.
    silenceMs: 10000,
    restAudio: function(audible) {
      var audio = WebHost.audio;
      if (WebHost.silenceTimer) clearTimeout(WebHost.silenceTimer);
      WebHost.silenceTimer = 0;
      if (audible) {
        if (audio.state === 'suspended') audio.resume();
        return;
      }
      WebHost.silenceTimer = setTimeout(function() {
        WebHost.silenceTimer = 0;
        if (audio.state === 'running') audio.suspend();
      }, WebHost.silenceMs);
    },

    // Resumes the program after a wait. Its exit() unwinds from here as an ExitStatus, which is
    // the normal end of the game, not an error.
    resume: function(wakeUp) {
      try {
        wakeUp();
      } catch (e) {
        if (!(e instanceof ExitStatus) && e !== 'unwind') throw e;
      }
    },

    listen: function() {
      var target = WebHost.canvas;
      document.addEventListener('keydown', function(e) {
        WebHost.startAudio();
        // Browser keys stay the browser's: reload, full screen, developer tools, shortcuts.
        var browserKey = e.metaKey || e.ctrlKey || e.code === 'F5' || e.code === 'F11' ||
                         e.code === 'F12';
        if (!browserKey) e.preventDefault();
        WebHost.push({kind: 1, code: e.code, mods: WebHost.modsOf(e),
                      caps: e.getModifierState && e.getModifierState('CapsLock') ? 1 : 0,
                      num: e.getModifierState && e.getModifierState('NumLock') ? 1 : 0});
      });
      target.addEventListener('mousemove', function(e) {
        var p = WebHost.picturePoint(e);
        WebHost.push({kind: 2, x: p.x, y: p.y});
      });
      target.addEventListener('mousedown', function(e) {
        WebHost.startAudio();
        e.preventDefault();
        var p = WebHost.picturePoint(e);
        WebHost.push({kind: 3, x: p.x, y: p.y, button: e.button});
      });
      window.addEventListener('mouseup', function(e) {
        var p = WebHost.picturePoint(e);
        WebHost.push({kind: 4, x: p.x, y: p.y, button: e.button});
      });
      target.addEventListener('mouseleave', function(e) {
        WebHost.push({kind: 5, x: WebHost.pointerX, y: WebHost.pointerY});
      });
      target.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      window.addEventListener('resize', WebHost.fit);
    },

    // A wait of 0 gives the browser its turn without the 4 ms that nested timers are held to.
    soon: function(callback) {
      if (!WebHost.channel) {
        WebHost.channel = new MessageChannel();
        WebHost.channel.port1.onmessage = function() {
          var callbacks = WebHost.soonCallbacks;
          WebHost.soonCallbacks = [];
          callbacks.forEach(function(f) { f(); });
        };
        WebHost.soonCallbacks = [];
      }
      WebHost.soonCallbacks.push(callback);
      WebHost.channel.port2.postMessage(0);
    },
  },

  web_host_init__deps: ['$WebHost'],
  web_host_init: function(title, pointerRgba, pointerSize) {
    WebHost.canvas = document.getElementById('screen');
    WebHost.box = document.getElementById('machine');
    WebHost.pointer = document.getElementById('pointer');
    WebHost.pointer.width = pointerSize;
    WebHost.pointer.height = pointerSize;
    var arrow = WebHost.pointer.getContext('2d').createImageData(pointerSize, pointerSize);
    arrow.data.set(HEAPU8.subarray(pointerRgba, pointerRgba + pointerSize * pointerSize * 4));
    WebHost.pointer.getContext('2d').putImageData(arrow, 0, 0);
    WebHost.context = WebHost.canvas.getContext('2d');
    WebHost.image = WebHost.context.createImageData(WebHost.width, WebHost.height);
    WebHost.words = new Uint32Array(WebHost.image.data.buffer);
    WebHost.pointerX = 0;
    WebHost.pointerY = 0;
    WebHost.logs = Module['zorvadekLogs'] || null;
    if (Module['zorvadekFill']) {
      // The page shows this enlarged copy; the picture's own canvas still takes the mouse.
      WebHost.sharp = document.createElement('canvas');
      WebHost.sharp.id = 'sharp';
      WebHost.box.insertBefore(WebHost.sharp, WebHost.pointer);
      WebHost.canvas.style.opacity = '0';
    }
    document.title = UTF8ToString(title);
    WebHost.fit();
    WebHost.listen();
  },

  web_host_present__deps: ['$WebHost'],
  // pixels: the host's picture, 0x00RRGGBB, turned into the canvas's R, G, B, A bytes (read as
  // one little-endian word each, as the program's memory is).
  web_host_present: function(pixels) {
    ++WebHost.stats.presents;
    var source = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + WebHost.width * WebHost.height);
    var target = WebHost.words;
    for (var i = 0; i < source.length; ++i) {
      var p = source[i];
      target[i] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >>> 16) & 0xFF);
    }
    WebHost.context.putImageData(WebHost.image, 0, 0);
    if (WebHost.sharp) WebHost.drawSharp();
  },

  web_host_pointer__deps: ['$WebHost'],
  web_host_pointer: function(visible) {
    WebHost.pointer.style.visibility = visible ? 'visible' : 'hidden';
  },

  web_host_next_event__deps: ['$WebHost'],
  web_host_next_event: function(fields, code, codeSize) {
    var e = WebHost.queue.shift();
    if (!e) return 0;
    var f = fields >> 2;
    HEAP32[f] = e.kind;
    HEAP32[f + 1] = e.x | 0;
    HEAP32[f + 2] = e.y | 0;
    HEAP32[f + 3] = e.button | 0;
    HEAP32[f + 4] = e.mods | 0;
    HEAP32[f + 5] = e.caps | 0;
    HEAP32[f + 6] = e.num | 0;
    stringToUTF8(e.code || '', code, codeSize);
    return e.kind;
  },

  web_host_wait__deps: ['$WebHost'],
  web_host_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      ++WebHost.stats.waits;
      var done = false;
      var timer = 0;
      var finish = function() {
        if (done) return;
        done = true;
        WebHost.waker = null;
        if (timer) clearTimeout(timer);
        WebHost.resume(wakeUp);
      };
      if (ms <= 0) {
        WebHost.soon(finish);
        return;
      }
      WebHost.waker = finish;
      timer = setTimeout(finish, ms);
      if (WebHost.queue.length) WebHost.soon(finish);
    });
  },

  web_host_now_ms: function() {
    return performance.now();
  },

  web_host_time_of_day_ms: function() {
    var d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 +
           d.getMilliseconds();
  },

  web_host_tone__deps: ['$WebHost'],
  web_host_tone: function(hz) {
    WebHost.toneHz = hz;
    WebHost.applyTone();
  },

  web_host_logging__deps: ['$WebHost'],
  web_host_logging: function() {
    return Module['zorvadekLogs'] ? 1 : 0;
  },

  web_host_log__deps: ['$WebHost'],
  web_host_log: function(name, line) {
    var logs = WebHost.logs;
    if (!logs) return;
    var key = UTF8ToString(name);
    (logs[key] = logs[key] || []).push(UTF8ToString(line));
  },

  web_host_title: function(title) {
    document.title = UTF8ToString(title);
  },

  web_host_icon: function(width, height, argb) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d');
    var image = context.createImageData(width, height);
    for (var i = 0; i < width * height; ++i) {
      var p = HEAPU32[(argb >> 2) + i];
      image.data[i * 4] = (p >>> 16) & 255;
      image.data[i * 4 + 1] = (p >>> 8) & 255;
      image.data[i * 4 + 2] = p & 255;
      image.data[i * 4 + 3] = (p >>> 24) & 255;
    }
    context.putImageData(image, 0, 0);
    var link = document.querySelector('link[rel="icon"]') || document.createElement('link');
    link.rel = 'icon';
    link.href = canvas.toDataURL('image/png');
    document.head.appendChild(link);
  },

  web_host_exit__deps: ['$WebHost'],
  web_host_exit: function(code) {
    WebHost.toneHz = 0;
    WebHost.applyTone();
    WebHost.pointer.style.visibility = 'hidden';
    if (Module['onGameExit']) Module['onGameExit'](code);
  },
};

autoAddDeps(WebHostLibrary, '$WebHost');
mergeInto(LibraryManager.library, WebHostLibrary);
