// Runs inside the game's module before main: mounts the storage folder on IndexedDB and loads it,
// so the profile is there when the game first reads it. Saves copy it back (snoutSyncStorage),
// and so does leaving the page.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/snoutfield';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('snout-storage');
  FS.syncfs(true, function (err) {
    if (err) console.log('Save: storage not loaded (' + err + ')');
    removeRunDependency('snout-storage');
  });
  var busy = false, again = false;
  Module.snoutSyncStorage = function () {
    if (busy) { again = true; return; }
    busy = true;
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
