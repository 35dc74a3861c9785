// Runs inside the game's module: the sound set comes as Opus in a package of its own (WAV would be
// most of the download), which the page fetches once the game runs, so the first frame and the
// start tap never wait for it. Once it has been unpacked the page calls Module.snoutDecodeSounds:
// each /generated/Sounds/NAME.opus is decoded by the browser and written back as NAME.wav, the file
// the game reads on every build. When the last file is written, Module.snoutSoundsDecoded is set
// and Module.onSoundsDecoded (the page's) is called, which has the game load its sound set.
(function () {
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
    // The samples through a typed array, several times quicker than the view (the match's music
    // is a million samples, converted while the game plays): typed arrays are little-endian on
    // every machine a browser runs on, as WAV is.
    var samples = new Int16Array(bytes.buffer, 44, frames * channels);
    for (var c = 0; c < channels; ++c) {
      var data = buffer.getChannelData(c);
      for (var f = 0, at = c; f < frames; ++f, at += channels) {
        var v = data[f] < -1 ? -1 : data[f] > 1 ? 1 : data[f];
        samples[at] = v < 0 ? v * 32768 : v * 32767;
      }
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

  Module.snoutDecodeSounds = decodeAll;
})();
