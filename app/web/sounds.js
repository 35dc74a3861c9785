// Runs inside the game's module: the data file carries the sound set as Opus (WAV would be most of
// the download), so once it has arrived each /generated/Sounds/NAME.opus is decoded by the browser
// and written back as NAME.wav, the file the game reads on every build. The game starts and draws
// meanwhile; when the last file is written, Module.snoutSoundsDecoded is set and
// Module.onSoundsDecoded (the page's) is called, which has the game load its sound set.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dir = '/generated/Sounds';
  var rate = 44100;  // the rate the sounds were made at

  function wav(buffer) {
    var channels = buffer.numberOfChannels, frames = buffer.length;
    var bytes = new DataView(new ArrayBuffer(44 + frames * channels * 2));
    function text(at, s) { for (var i = 0; i < s.length; ++i) bytes.setUint8(at + i, s.charCodeAt(i)); }
    text(0, 'RIFF'); bytes.setUint32(4, 36 + frames * channels * 2, true); text(8, 'WAVE');
    text(12, 'fmt '); bytes.setUint32(16, 16, true); bytes.setUint16(20, 1, true);
    bytes.setUint16(22, channels, true); bytes.setUint32(24, buffer.sampleRate, true);
    bytes.setUint32(28, buffer.sampleRate * channels * 2, true); bytes.setUint16(32, channels * 2, true);
    bytes.setUint16(34, 16, true); text(36, 'data'); bytes.setUint32(40, frames * channels * 2, true);
    var data = [];
    for (var c = 0; c < channels; ++c) data.push(buffer.getChannelData(c));
    for (var f = 0, at = 44; f < frames; ++f)
      for (c = 0; c < channels; ++c, at += 2) {
        var v = Math.max(-1, Math.min(1, data[c][f]));
        bytes.setInt16(at, v < 0 ? v * 32768 : v * 32767, true);
      }
    return new Uint8Array(bytes.buffer);
  }

  function decodeAll() {
    var names = FS.analyzePath(dir).exists ? FS.readdir(dir).filter(function (n) { return /\.opus$/.test(n); }) : [];
    function done() {
      Module.snoutSoundsDecoded = true;
      if (Module.onSoundsDecoded) Module.onSoundsDecoded();
    }
    if (!names.length || typeof OfflineAudioContext === 'undefined') {
      done();
      return;
    }
    var context = new OfflineAudioContext(1, 1, rate);
    var started = performance.now();
    Promise.all(names.map(function (name) {
      var path = dir + '/' + name;
      var bytes = FS.readFile(path);
      FS.unlink(path);
      return context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length))
        .then(function (buffer) { FS.writeFile(path.replace(/\.opus$/, '.wav'), wav(buffer)); },
              function (err) { console.log('Audio: cannot decode ' + name + ' (' + err + ')'); });
    })).then(function () {
      Module.snoutSoundsDecodedMs = performance.now() - started;
      done();
    });
  }

  if (FS.analyzePath(dir).exists) {
    decodeAll();  // the data file was there already
  } else {
    // The data file's loader creates every file, then drops its run dependency.
    var remove = Module.removeRunDependency;
    Module.removeRunDependency = function (id) {
      if (/^datafile_/.test(id)) {
        Module.removeRunDependency = remove;
        decodeAll();
      }
      remove(id);
    };
  }
});
