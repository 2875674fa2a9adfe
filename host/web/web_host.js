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

    // The whole picture in 4:3, as large as the page allows (below 1x too). The page shows an
    // enlargement of the picture by a whole factor of device pixels, without smoothing, which the
    // browser then smooths to the last fraction (sharp pixels of even widths at any size). With
    // ?whole the picture keeps to whole factors of device pixels, exact and unsmoothed, unless not
    // even 1x fits: then it is smoothed down to fit.
    fit: function() {
      var size = WebHost.pictureSize(window.innerWidth, window.innerHeight,
                                     window.devicePixelRatio || 1, WebHost.wholeOnly);
      WebHost.scale = size.scale;
      var box = WebHost.box.style;
      box.position = 'absolute';
      box.width = size.width + 'px';
      box.height = size.height + 'px';
      box.left = size.left + 'px';
      box.top = size.top + 'px';
      WebHost.pointer.style.width = (16 * size.scale) + 'px';
      WebHost.pointer.style.height = (16 * size.scale) + 'px';
      if (WebHost.sharp.width !== WebHost.width * size.factor) {
        WebHost.sharp.width = WebHost.width * size.factor;
        WebHost.sharp.height = WebHost.height * size.factor;
      }
      WebHost.drawSharp();
      WebHost.placePointer();
    },

    // The picture's place in a page of width x height CSS pixels at ratio device pixels each:
    // its CSS size and offset (on device pixels), its scale in CSS pixels per picture pixel, and
    // the whole factor of the enlarged copy the page shows.
    pictureSize: function(width, height, ratio, wholeOnly) {
      var fits = Math.max(0, Math.min(width / WebHost.width, height / WebHost.height));
      var deviceFits = fits * ratio;
      var scale = fits;
      var factor;
      if (wholeOnly && deviceFits >= 1) {
        factor = Math.floor(deviceFits + 1e-9);
        scale = factor / ratio;
      } else {
        // A factor above 6 (3840 pixels wide) would cost memory and time for no visible gain.
        factor = Math.min(6, Math.max(1, Math.ceil(deviceFits - 1e-9)));
      }
      var w = WebHost.width * scale;
      var h = WebHost.height * scale;
      var onDevice = function(v) { return Math.round(v * ratio) / ratio; };
      return {scale: scale, factor: factor, width: w, height: h,
              left: onDevice(Math.max(0, (width - w) / 2)),
              top: onDevice(Math.max(0, (height - h) / 2))};
    },

    drawSharp: function() {
      var sharp = WebHost.sharp;
      var context = sharp.getContext('2d');
      context.imageSmoothingEnabled = false;
      context.drawImage(WebHost.canvas, 0, 0, sharp.width, sharp.height);
    },

    placePointer: function() {
      // The arrow goes where the picture really is on the page, whatever its size.
      var rect = WebHost.canvas.getBoundingClientRect();
      var s = rect.width / WebHost.width || WebHost.scale || 1;
      WebHost.pointer.style.transform =
          'translate(' + (WebHost.pointerX * s) + 'px,' + (WebHost.pointerY * s) + 'px)';
    },

    // A point of the page (client coordinates) in the picture's 640x480, clamped to the picture,
    // through the rectangle the element really takes and the 4:3 picture centred in it.
    toPicture: function(clientX, clientY, rect) {
      var scale = Math.min(rect.width / WebHost.width, rect.height / WebHost.height) || 1;
      var left = rect.left + (rect.width - WebHost.width * scale) / 2;
      var top = rect.top + (rect.height - WebHost.height * scale) / 2;
      var x = Math.floor((clientX - left) / scale);
      var y = Math.floor((clientY - top) / scale);
      return {x: Math.min(WebHost.width - 1, Math.max(0, x)),
              y: Math.min(WebHost.height - 1, Math.max(0, y))};
    },

    // Moves the page's pointer to where the mouse or finger is.
    picturePoint: function(e) {
      var p = WebHost.toPicture(e.clientX, e.clientY, WebHost.canvas.getBoundingClientRect());
      WebHost.pointerX = p.x;
      WebHost.pointerY = p.y;
      WebHost.placePointer();
      return p;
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
        // The page's own controls keep their keys (Enter and Space press a focused button).
        if (WebHost.isPageControl(e.target)) return;
        WebHost.startAudio();
        if (WebHost.isFullScreenKey(e)) {
          e.preventDefault();
          if (!e.repeat) WebHost.toggleFullScreen();
          return;
        }
        if (!WebHost.browserKeeps(e)) e.preventDefault();
        WebHost.push({kind: 1, code: e.code, key: e.key, mods: WebHost.modsOf(e),
                      caps: e.getModifierState && e.getModifierState('CapsLock') ? 1 : 0,
                      num: e.getModifierState && e.getModifierState('NumLock') ? 1 : 0,
                      repeat: e.repeat ? 1 : 0});
      });
      WebHost.listenTouch(target);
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

    // Keys the browser keeps its own meaning of: every shortcut with Ctrl, Alt or Meta (Back, the
    // address bar, closing the tab), the function keys (reload, find, caret browsing, full screen,
    // developer tools) and Tab (moving to the page's buttons). The program still hears them; only
    // the keys that type or move are held back from the browser (no scrolling, no quick find).
    browserKeeps: function(e) {
      return e.ctrlKey || e.altKey || e.metaKey || e.code === 'Tab' || /^F[0-9]+$/.test(e.code);
    },

    isPageControl: function(element) {
      return !!(element && element.closest && element.closest('button, a, input, select'));
    },

    // Alt+Enter switches full screen, as in the window; the program does not see it.
    isFullScreenKey: function(e) {
      return e.altKey && !e.ctrlKey && !e.metaKey &&
             (e.code === 'Enter' || e.code === 'NumpadEnter');
    },

    fullScreenElement: function() {
      return document.fullscreenElement || document.webkitFullscreenElement || null;
    },

    canFullScreen: function() {
      var root = document.documentElement;
      return !!((document.fullscreenEnabled || document.webkitFullscreenEnabled) &&
                (root.requestFullscreen || root.webkitRequestFullscreen));
    },

    toggleFullScreen: function() {
      if (!WebHost.canFullScreen()) return;
      var result;
      if (WebHost.fullScreenElement()) {
        result = (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      } else {
        var root = document.documentElement;
        result = (root.requestFullscreen || root.webkitRequestFullscreen).call(root);
      }
      // Refused (no user gesture, a frame that does not allow it): the page stays as it is.
      if (result && result.catch) result.catch(function() {});
    },

    // The page's full-screen button, shown only where the browser can go full screen.
    setUpFullScreenButton: function() {
      var button = document.getElementById('fullscreen');
      if (!button) return;
      if (!WebHost.canFullScreen()) {
        button.hidden = true;
        return;
      }
      var label = function() {
        var on = !!WebHost.fullScreenElement();
        button.textContent = on ? 'Leave full screen' : 'Full screen';
        button.setAttribute('aria-pressed', on ? 'true' : 'false');
      };
      label();
      button.hidden = false;
      button.addEventListener('click', function() {
        WebHost.toggleFullScreen();
        // Keys go back to the game, not to the button.
        button.blur();
      });
      document.addEventListener('fullscreenchange', label);
      document.addEventListener('webkitfullscreenchange', label);
    },

    // A finger is the mouse: touching moves the pointer there and presses the left button, lifting
    // the finger releases it. Only the first finger counts; the page neither scrolls nor zooms.
    listenTouch: function(target) {
      var finger = null;
      var touchOf = function(e) {
        for (var i = 0; i < e.changedTouches.length; ++i) {
          if (e.changedTouches[i].identifier === finger) return e.changedTouches[i];
        }
        return null;
      };
      target.addEventListener('touchstart', function(e) {
        e.preventDefault();
        WebHost.startAudio();
        if (finger !== null) return;
        var touch = e.changedTouches[0];
        finger = touch.identifier;
        var p = WebHost.picturePoint(touch);
        WebHost.push({kind: 2, x: p.x, y: p.y});
        WebHost.push({kind: 3, x: p.x, y: p.y, button: 0});
      }, {passive: false});
      target.addEventListener('touchmove', function(e) {
        e.preventDefault();
        var touch = touchOf(e);
        if (!touch) return;
        var p = WebHost.picturePoint(touch);
        WebHost.push({kind: 2, x: p.x, y: p.y});
      }, {passive: false});
      var lift = function(e) {
        e.preventDefault();
        var touch = touchOf(e);
        if (!touch) return;
        finger = null;
        var p = WebHost.picturePoint(touch);
        WebHost.push({kind: 4, x: p.x, y: p.y, button: 0});
      };
      target.addEventListener('touchend', lift, {passive: false});
      target.addEventListener('touchcancel', lift, {passive: false});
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
    WebHost.wholeOnly = !!Module['zorvadekWhole'];
    // The page shows this enlarged copy; the picture's own canvas still takes the mouse.
    WebHost.sharp = document.createElement('canvas');
    WebHost.sharp.id = 'sharp';
    WebHost.box.insertBefore(WebHost.sharp, WebHost.pointer);
    WebHost.canvas.style.opacity = '0';
    WebHost.setUpFullScreenButton();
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
    WebHost.drawSharp();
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
    HEAP32[f + 7] = e.repeat | 0;
    stringToUTF8(e.code || '', code, codeSize);
    WebHost.lastKey = e.key || '';
    return e.kind;
  },

  web_host_event_key__deps: ['$WebHost'],
  // The character of the key event web_host_next_event gave last (the DOM's `key`).
  web_host_event_key: function(key, keySize) {
    stringToUTF8(WebHost.lastKey || '', key, keySize);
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
