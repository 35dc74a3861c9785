// Runs inside the game's module before main: mounts the storage folder on IndexedDB and loads it,
// so the profile is there when the game first reads it. Saves copy it back (snoutSyncStorage),
// and so does leaving the page.
//
// One tab plays a profile at a time. A tab holds the browser's lock "snoutfield-storage" from
// before it loads the profile; a second tab waits for it and, after a moment, asks the page to say
// that the game is open in another tab, with a way to play there instead (stealing the lock: the
// first tab then stops saving and says so). A tab whose lock is gone never writes again. Behind
// that, every write bumps a generation counter kept beside the database: a tab only writes while
// the stored generation is the one it loaded or last wrote itself, so a tab holding an older
// profile can never write it back over a newer one.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/snoutfield';
  var kLock = 'snoutfield-storage', kGeneration = 'snoutfield.storageGeneration';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('snout-storage');

  var loaded = false;   // the stored profile was read into this tab
  var stopped = false;  // another tab plays this profile now: this one never writes again
  var generation = 0;   // the stored generation this tab loaded or last wrote
  function storedGeneration() {
    try { return Number(localStorage.getItem(kGeneration)) || 0; } catch (e) { return 0; }
  }
  function tell(state, action) { if (Module.onStorageElsewhere) Module.onStorageElsewhere(state, action); }
  function stop(why) {
    if (stopped) return;
    stopped = true;
    console.log('Save: this tab no longer saves (' + why + ')');
    tell('moved');
  }
  function load() {
    FS.syncfs(true, function (err) {
      if (err) console.log('Save: storage not loaded (' + err + ')');
      generation = storedGeneration();
      loaded = true;
      removeRunDependency('snout-storage');
    });
  }

  if (!navigator.locks) {
    load();
  } else {
    var granted = false, waiting = new AbortController();
    var take = function (options) {
      navigator.locks.request(kLock, options, function () {
        granted = true;
        tell('none');
        load();
        return new Promise(function () {});  // held for the life of the tab
      }).catch(function (e) {
        // A request given up to steal the lock ends the same way; only a lock that was held and
        // taken away stops this tab.
        if (granted) stop('another tab took over the profile');
        else if (e.name !== 'AbortError') { console.log('Save: no tab lock (' + e + ')'); load(); }
      });
    };
    take({ signal: waiting.signal });
    setTimeout(function () {
      if (granted) return;
      tell('busy', function () {
        waiting.abort();
        take({ steal: true });
      });
    }, 300);
  }

  var busy = false, again = false;
  Module.snoutSyncStorage = function () {
    if (!loaded || stopped) return;
    if (storedGeneration() !== generation) {
      Module.snoutSyncRefused = (Module.snoutSyncRefused || 0) + 1;
      stop('another tab stored a newer profile');
      return;
    }
    if (busy) { again = true; return; }
    busy = true;
    generation += 1;
    try { localStorage.setItem(kGeneration, String(generation)); } catch (e) { /* storage full: the lock still holds */ }
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.log('Save: storage not written (' + err + ')');
      else Module.snoutSyncCount = (Module.snoutSyncCount || 0) + 1;
      if (again) { again = false; Module.snoutSyncStorage(); }
      else if (Module.onStorageSynced) Module.onStorageSynced();
    });
  };
  Module.snoutReadFile = function (path) { return FS.readFile(path); };
  addEventListener('pagehide', function () { Module.snoutSyncStorage(); });
});
