// The page around the game: the start screen (its tap unlocks audio and goes full screen where
// the browser can), audio suspended while the page is hidden, persistent storage, and the service
// worker that lets the game start offline.
'use strict';
(function () {
  // Every AudioContext made on this page, the game's audio included, so they can be resumed by the
  // first tap and suspended while the page is hidden.
  var contexts = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Base = window[name];
    if (!Base) return;
    var Tracked = function (options) {
      var ctx = new Base(options);
      contexts.push(ctx);
      return ctx;
    };
    Tracked.prototype = Base.prototype;
    window[name] = Tracked;
  });
  function setAudioSuspended(suspended) {
    contexts.forEach(function (ctx) {
      try { suspended ? ctx.suspend() : ctx.resume(); } catch (e) { /* closed */ }
    });
  }

  // The page's own few texts, from the game's language tables (tools/web/write_start_texts.py fills
  // them in), in the language the browser asks for: the page has no language of its own before the
  // game has read the profile.
  var kTexts = /*@start-texts*/{};
  var lang = 'en';
  var wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
  for (var w = 0; w < wanted.length; ++w) {
    var code = String(wanted[w]).toLowerCase().split('-')[0];
    if (kTexts[code]) { lang = code; break; }
  }
  var texts = kTexts[lang] || kTexts.en || {};
  function say(id, text) { if (text) document.getElementById(id).textContent = text; }

  var start = document.getElementById('start');
  var status = document.getElementById('status');
  var fullscreenButton = document.getElementById('fullscreen');
  var canvas = document.getElementById('canvas');
  document.documentElement.lang = lang;
  say('status', texts.loading);
  say('start-hint', texts.tap);
  say('turn-text', texts.turn);
  if (texts.tap) start.setAttribute('aria-label', texts.tap);
  if (texts.loading) document.getElementById('progress').setAttribute('aria-label', texts.loading);
  var percent = window.Intl ? new Intl.NumberFormat(lang, { style: 'percent' }) : { format: function (f) { return Math.round(100 * f) + '%'; } };
  // A long press would open the browser's menu over the game.
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  // The tap is taken once the game has started and drawn its first frame; the sound set and the
  // fonts of other scripts arrive meanwhile or after (loadLater).
  var ready = false, started = false, mainDone = false;
  function whenReady() {
    if (ready || !mainDone || !Module.snoutFirstFrameAt) return;
    Module.snoutReadyAt = performance.now();
    ready = true;
    showProgress(1);
    status.textContent = '';
    start.classList.remove('loading');
  }

  var root = document.documentElement;
  var canFullscreen = !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
  function inFullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); }
  function enterFullscreen() {
    if (!canFullscreen || inFullscreen()) return;
    try {
      var p = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : root.webkitRequestFullscreen();
      if (p && p.then) {
        p.then(function () {
          if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(function () {});
        }).catch(function () {});
      }
    } catch (e) { /* refused: play in the page */ }
  }
  function updateFullscreenButton() {
    fullscreenButton.classList.toggle('hidden', !canFullscreen || !started || inFullscreen());
  }
  fullscreenButton.addEventListener('click', function () { enterFullscreen(); });
  document.addEventListener('fullscreenchange', updateFullscreenButton);
  document.addEventListener('webkitfullscreenchange', updateFullscreenButton);

  function onTap(event) {
    event.preventDefault();
    if (!ready || started) return;
    started = true;
    setAudioSuspended(false);
    // Phones get the whole screen; a desktop browser keeps its window.
    if (matchMedia('(pointer: coarse)').matches) enterFullscreen();
    start.classList.add('hidden');
    updateFullscreenButton();
    canvas.focus();
    Module._snout_web_start();
    // An entry of our own, so a phone's back button comes to the game first (below).
    history.pushState({ snoutfield: true }, '');
  }
  // Back closes what is open, then pauses a match, as Esc does; pressed again on the pause card (or
  // with nothing to close) it leaves the page as it would have without the game's entry.
  addEventListener('popstate', function () {
    if (!started) return;
    if (Module._snout_web_back()) history.pushState({ snoutfield: true }, '');
    else history.back();
  });
  start.addEventListener('touchend', onTap);
  start.addEventListener('click', onTap);

  // A name field being edited: the off-screen input holds the focus, so a phone shows its keyboard.
  // Keys that name a character reach the game as key events (it stops them here); what a soft
  // keyboard or an IME types arrives as input and composition events and is handed on, the input
  // kept empty. Enter, or the keyboard closing (blur), ends the edit.
  var typing = document.getElementById('typing');
  var composing = false;
  function sendText(text) { if (text) Module.ccall('snout_web_text', null, ['string'], [text]); }
  typing.addEventListener('compositionstart', function () { composing = true; });
  typing.addEventListener('compositionupdate', function (e) {
    Module.ccall('snout_web_composition', null, ['string'], [e.data || '']);
  });
  typing.addEventListener('compositionend', function (e) {
    composing = false;
    Module.ccall('snout_web_composition', null, ['string'], ['']);
    sendText(e.data);
    typing.value = '';
  });
  typing.addEventListener('input', function (e) {
    if (composing || e.isComposing) return;
    if (e.inputType === 'deleteContentBackward') Module._snout_web_text_key(0);
    else if (e.inputType === 'insertLineBreak') Module._snout_web_text_key(1);
    else sendText(typing.value);
    typing.value = '';
  });
  // A soft keyboard's Done key has no physical key code; a real Enter reaches the game by itself.
  typing.addEventListener('keydown', function (e) {
    if (e.key === 'Enter' && !e.code && !composing) Module._snout_web_text_key(1);
  });
  typing.addEventListener('blur', function () { if (Module.snoutTyping) Module._snout_web_text_key(1); });

  var elsewhere = document.getElementById('elsewhere');
  var elsewhereText = document.getElementById('elsewhere-text');
  var playHereButton = document.getElementById('play-here');
  var playHere = null;
  function showElsewhere(state, action) {
    elsewhere.classList.toggle('hidden', state === 'none');
    if (state === 'busy') {
      elsewhereText.textContent = 'Snoutfield is open in another tab.';
      playHere = action;
    } else if (state === 'moved') {
      elsewhereText.textContent = 'Snoutfield is now playing in another tab. This tab no longer saves.';
      playHere = function () { location.reload(); };  // a fresh start reads the newer profile
      setAudioSuspended(true);
    }
  }
  playHereButton.addEventListener('click', function () {
    var action = playHere;
    playHere = null;
    if (action) action();
  });

  window.Module = {
    canvas: canvas,
    arguments: /[?&]bench\b/.test(location.search) ? ['--bench'] : [],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    snoutSetAudioSuspended: setAudioSuspended,
    snoutTextInput: function (active) {
      Module.snoutTyping = active;
      if (active) {
        typing.value = '';
        typing.focus({ preventScroll: true });
      } else if (document.activeElement === typing) {
        typing.blur();
        canvas.focus({ preventScroll: true });
      }
    },
    setStatus: function (text) {
      var m = /\((\d+)\/(\d+)\)/.exec(text);
      // Once the tap is taken the later packages' downloads say nothing.
      if (!m || ready) return;
      status.textContent = (texts.loading || '') + ' ' + percent.format(Math.floor(100 * m[1] / m[2]) / 100);
      showProgress(kDownloadShare * m[1] / m[2]);
    },
    onRuntimeInitialized: function () {
      Module.snoutRuntimeAt = performance.now();  // compiled, instantiated, data unpacked
      showProgress(kUnpackedShare);
    },
    postRun: [function () {
      Module.snoutMainDoneAt = performance.now();
      mainDone = true;
      whenReady();
      loadLater();
    }],
    onFirstFrame: function () { whenReady(); },
    // Another tab and this one share a profile (storage.js holds the lock): 'busy' while another
    // tab plays it (playHere takes it over), 'moved' once another tab took it from this one, which
    // then saves nothing; 'none' hides the card.
    onStorageElsewhere: showElsewhere,
    // The sound set decodes while the game plays; it is heard from then on.
    onSoundsDecoded: function () {
      Module.snoutSoundsAt = performance.now();
      Module._snout_web_sounds_ready();
    },
    onAbort: function () { status.textContent = 'This browser cannot run the game (WebGL 2 is needed).'; },
  };

  // A phone may drop the game's WebGL context under memory pressure; the game plays on undrawn
  // until the browser gives it back, and says so meanwhile.
  function watchGraphics() {
    var note = document.createElement('div');
    note.id = 'graphics-note';
    note.className = 'hidden';
    note.setAttribute('role', 'status');
    note.textContent = texts.restoring || 'Restoring graphics…';
    document.getElementById('frame').appendChild(note);
    canvas.addEventListener('webglcontextlost', function () { note.classList.remove('hidden'); });
    canvas.addEventListener('webglcontextrestored', function () { note.classList.add('hidden'); });
  }
  watchGraphics();

  // The start screen's bar: the game's data downloading is most of the wait, then the runtime
  // starting (compiling, unpacking the data), then the sound set decoding.
  var kDownloadShare = 0.8, kUnpackedShare = 0.9;
  var progress = document.getElementById('progress');
  function showProgress(fraction) {
    if (fraction > progress.value) progress.value = Math.min(fraction, 1);
  }

  // The game itself and the packages beside its data (app/web/WebApp.cmake): each a script that
  // fetches its .data and unpacks it into the game's files. Inserted scripts run in order.
  function addScript(src) {
    var script = document.createElement('script');
    script.src = src;
    script.async = false;
    document.body.appendChild(script);
  }
  // The fonts of Chinese, Japanese and Korean (and the regular Latin face) come before the game
  // starts only for a browser that asks for one of those languages: the game's first screen
  // speaks the browser's language. Everyone else gets them after the start.
  var kCjk = { zh: true, ja: true, ko: true };
  var fontsEarly = kCjk[lang] || kCjk[String(navigator.language || '').toLowerCase().split('-')[0]];
  if (fontsEarly) {
    Module.snoutFontsLanded = true;  // before the game's main, which waits for them
    addScript('snoutfield-fonts.js');
  }
  addScript('snoutfield.js');

  // After the game's main: the sound set, then (unless they came first) the other fonts. Each
  // package says it is unpacked by dropping its run dependency.
  function loadLater() {
    var landed = {
      'datafile_snoutfield-sounds.data': function () { Module.snoutDecodeSounds(); },
      'datafile_snoutfield-fonts.data': function () {
        Module.snoutFontsLanded = true;
        Module._snout_web_fonts_ready();
      },
    };
    var remove = Module.removeRunDependency;
    Module.removeRunDependency = function (id) {
      remove(id);
      if (landed[id]) landed[id]();
    };
    addScript('snoutfield-sounds.js');
    if (!fontsEarly) addScript('snoutfield-fonts.js');
  }

  // A wide screen shows the game as a centred column: a finger on a bar beside it still plays,
  // as if it touched the column's nearest edge (the joystick starts where the finger lands).
  function forwardSideTouches() {
    function clamped(touches, box) {
      return Array.prototype.map.call(touches, function (t) {
        var x = Math.min(Math.max(t.clientX, box.left), box.right - 1);
        var y = Math.min(Math.max(t.clientY, box.top), box.bottom - 1);
        return { identifier: t.identifier, clientX: x, clientY: y, pageX: x, pageY: y, screenX: t.screenX, screenY: t.screenY };
      });
    }
    function forward(event) {
      // Only touches that began on the bars; the start screen and the cards take their own.
      if (event.target !== document.body && event.target !== root) return;
      event.preventDefault();
      if (!started) return;
      var box = canvas.getBoundingClientRect();
      // The game reads these three lists, as it does from the browser's own touch events.
      var copy = new Event(event.type, { cancelable: true });
      copy.touches = clamped(event.touches, box);
      copy.changedTouches = clamped(event.changedTouches, box);
      copy.targetTouches = [];
      canvas.dispatchEvent(copy);
    }
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
      document.addEventListener(type, forward, { passive: false });
    });
  }
  forwardSideTouches();

  // Ask the browser not to clear the profile under storage pressure; a refusal changes nothing.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    addEventListener('load', function () { navigator.serviceWorker.register('sw.js').catch(function () {}); });
  }
})();
