// The web build in a real browser: headless Chromium in a phone-sized touch viewport loads the
// site, taps the start screen, plays the first match with synthetic touches on the floating
// joystick (the dog walks to a treasure and digs it up), answers the consent questions, watches the
// match again in the page's replay viewer and goes back to the game, reloads and finds the profile,
// the privacy choices, the match's replay and its history line kept, starts offline from the
// service worker's cache (a first visit downloads each file once), and takes a new build with only
// its changed files, at the next start and never within a visit; a second
// tab on the same profile waits behind a card until it takes over, and the tab it took over from
// never writes its older profile back. The start screen shows the game's own picture and the
// loading bar, says Loading and Tap to play in the browser's language, and takes the tap without
// waiting for the sounds or other scripts' fonts (a CJK browser's font comes first); a lost
// context's note and back on a popup are pictured too; a phone held sideways is asked to turn
// upright; a finger on the bars beside a centred game column plays at its edge; and no popup's
// blur reads the screen back (a GPU stall).
// Screenshots, the saved profile file and the kept replays go to OUT_DIR; the profile is checked by the desktop
// build afterwards (scripts/test).
//
// Usage: node browser_test.js SITE_DIR OUT_DIR
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const { launchBrowser, serveSite, probe, phoneContext } = require('./web_support');

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error('usage: node browser_test.js SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const results = [];
const kChecks = 28;  // every check below ran
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`[ OK ] ${name} (${Date.now() - started} ms)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`[FAIL] ${name}: ${e.stack || e}`);
    throw e;
  }
}

// One finger's touch through the DevTools protocol, as a phone's touchscreen reports it; `extra`
// touch points are further fingers held down at the same time.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// The policy tools/web/serve.py sends, as a static host should (README, "In a phone's browser").
const kPolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "img-src 'self' data: blob:; media-src 'self' blob: data:; connect-src 'self' blob: data:; " +
  "worker-src 'self'; font-src 'self'; object-src 'none'; base-uri 'none'; frame-ancestors 'none'";

// Every refusal under the policy, from any page of any context: the event the page sees, and the
// line Chromium writes to the console.
const refusals = [];
function watchPolicy(context) {
  context.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (e) => {
      console.log('policy refusal: ' + e.violatedDirective + ' ' + e.blockedURI + ' ' + (e.sourceFile || '') + ':' + e.lineNumber);
    });
  });
  const listen = (p) => p.on('console', (m) => {
    if (/policy refusal|Content Security Policy|Refused to/.test(m.text())) refusals.push(m.text());
  });
  context.pages().forEach(listen);
  context.on('page', listen);
}

// What Chromium says when a frame's pixels are read back from the screen, stalling the GPU.
const kReadBackStall = /GPU stall due to ReadPixels/;

// The centre of a shown interface object in CSS pixels of the page, or null.
async function find(page, name) {
  return page.evaluate((n) => {
    const r = JSON.parse(Module.ccall('snout_web_find', 'string', ['string'], [n]));
    if (!r) return null;
    const box = canvas.getBoundingClientRect();
    const ratio = canvas.width / box.width;
    return { x: box.left + (r[0] + r[2] / 2) / ratio, y: box.top + (r[1] + r[3] / 2) / ratio };
  }, name);
}

// A finger's tap held over a few frames, so the game sees it pressed and then lifted.
async function tapAt(cdp, page, at) {
  await touch(cdp, 'touchStart', [{ ...at, id: 7 }]);
  await page.waitForTimeout(120);
  await touch(cdp, 'touchEnd', []);
  await page.waitForTimeout(120);
}

// Steers the user's dog with a finger held at `origin` toward the nearest treasure until it digs one
// up (or 70 s pass); `other`, a second finger already down, keeps moving meanwhile. The fingers
// stay down. Resolves to the last probe and the number of moves.
async function steerToTreasure(page, cdp, origin, other) {
  let state = await probe(page);
  let wiggle = 0;
  let steps = 0;
  const digsBefore = state.digs;
  const deadline = Date.now() + 70000;  // a slow machine draws few frames a second
  while (state.digs <= digsBefore && Date.now() < deadline) {
    ++steps;
    const [dx, dz] = state.treasures.reduce((best, t) => {
      const d = [t[0] - state.dog[0], t[1] - state.dog[1]];
      return Math.hypot(...d) < Math.hypot(...best) ? d : best;
    }, [1e9, 1e9]);
    const len = Math.hypot(dx, dz) || 1;
    // Screen up is the arena's +z; the stick's full travel is well under 60 CSS pixels.
    const at = { x: origin.x + (dx / len) * 60, y: origin.y - (dz / len) * 60, id: 1 };
    // The second finger keeps moving too: taken for the pointer, it would drag the stick away.
    wiggle = 1 - wiggle;
    await touch(cdp, 'touchMove', other ? [at, { ...other, x: other.x + wiggle * 8 }] : [at]);
    await page.waitForTimeout(100);
    state = await probe(page);
  }
  return { state, steps };
}

// The colour of one pixel of a PNG screenshot (8-bit RGB or RGBA, not interlaced, as Chromium
// writes them): [r, g, b].
function pixelAt(png, x, y) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20), type = png[25];
  assert.ok(png[24] === 8 && (type === 2 || type === 6) && png[28] === 0, 'an 8-bit RGB(A) PNG');
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), name = png.toString('ascii', at + 4, at + 8);
    if (name === 'IDAT') chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let r = 0; r <= Math.min(y, height - 1); ++r) {
    const filter = raw[r * (stride + 1)], line = Buffer.from(raw.subarray(r * (stride + 1) + 1, (r + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = previous[i], c = i >= bpp ? previous[i - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[i] = (line[i] + predicted) & 255;
    }
    rows.push(line);
    previous = line;
  }
  const row = rows[Math.min(y, height - 1)], i = Math.min(x, width - 1) * bpp;
  return [row[i], row[i + 1], row[i + 2]];
}
const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 12);

// What the server sent since `from` (a count of its log's lines): { path, status, bytes } each.
function sentSince(log, from = 0) {
  if (!fs.existsSync(log)) return [];
  return fs.readFileSync(log, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l)).slice(from);
}

// The service worker's manifest: each file of the build with its content hash.
function manifestOf(site) {
  const text = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  return JSON.parse(/const FILES = (\{.*\});/.exec(text)[1]);
}

// The bytes the server sends for the whole site: each file's .br where there is one.
function compressedSize(site) {
  return Object.keys(manifestOf(site)).filter((n) => n !== './').concat('sw.js').reduce((sum, name) => {
    const file = path.join(site, name);
    return sum + fs.statSync(fs.existsSync(file + '.br') ? file + '.br' : file).size;
  }, 0);
}

async function main() {
  // A copy, so the service worker's check can serve a new build in its place.
  const served = path.join(outDir, 'site');
  fs.rmSync(served, { recursive: true, force: true });
  fs.cpSync(siteDir, served, { recursive: true });
  const sentLog = path.join(outDir, 'sent.jsonl');
  fs.rmSync(sentLog, { force: true });
  const server = await serveSite(served, sentLog);
  const browser = await launchBrowser();
  const logs = [];
  try {
    const context = await phoneContext(browser);
    watchPolicy(context);
    let page = await context.newPage();
    const listen = (p) => {
      p.on('console', (m) => logs.push(m.text()));
      p.on('pageerror', (e) => logs.push('pageerror: ' + e.message));
    };
    listen(page);
    const cdp = await context.newCDPSession(page);
    // The GPU's warnings (a read-back stall among them) come through the protocol's log, not the
    // page's console.
    await cdp.send('Log.enable');
    cdp.on('Log.entryAdded', (e) => logs.push(e.entry.text));
    // Every buffer the page starts playing, and the audio context it plays in: the game's OpenAL
    // plays each sound as a buffer source.
    await page.addInitScript(() => {
      // Every copy or read from the screen's own framebuffer: what stalls a browser's GPU (Chromium
      // says so only on some GPUs).
      window.screenReadBacks = 0;
      const gl = WebGL2RenderingContext.prototype;
      for (const name of ['copyTexImage2D', 'copyTexSubImage2D', 'readPixels', 'blitFramebuffer']) {
        const call = gl[name];
        gl[name] = function (...args) {
          if (this.getParameter(this.READ_FRAMEBUFFER_BINDING) === null) window.screenReadBacks++;
          return call.apply(this, args);
        };
      }
      window.soundsStarted = 0;
      const start = AudioBufferSourceNode.prototype.start;
      AudioBufferSourceNode.prototype.start = function (...args) {
        window.soundsStarted++;
        window.gameAudio = this.context;
        return start.apply(this, args);
      };
    });
    const { width, height } = page.viewportSize();

    await check('the page loads and shows the start screen over the first frame', async () => {
      await page.goto(server.url);
      await page.waitForFunction(() => window.Module && Module.snoutFrames > 0 && Module.calledRun, null, { timeout: 30000 });
      await page.waitForSelector('#start:not(.loading)');
      const css = await page.evaluate(() => {
        const s = getComputedStyle(document.getElementById('canvas'));
        return { touchAction: s.touchAction, width: canvas.width, cssWidth: canvas.clientWidth };
      });
      assert.equal(css.touchAction, 'none');
      // Drawn at the device's pixel ratio (2 here, within the cap).
      assert.equal(css.width, css.cssWidth * 2);
      await page.screenshot({ path: path.join(outDir, 'web-start.png') });
    });

    await check('a first visit downloads each file once: the service worker keeps what the page fetched', async () => {
      await page.evaluate(() => navigator.serviceWorker.ready);
      const kept = await page.evaluate(async () => (await caches.keys()).length);
      assert.equal(kept, 1, 'the build is in the cache');
      const sent = sentSince(sentLog).filter((r) => r.status === 200);
      const bytes = sent.reduce((sum, r) => sum + r.bytes, 0);
      const site = compressedSize(served);
      console.log(`       first visit: ${bytes} bytes sent for a site of ${site} compressed (${(bytes / site).toFixed(2)}x)`);
      assert.ok(bytes <= 1.25 * site, `${bytes} bytes sent for a site of ${site}`);
      const paths = sent.map((r) => (r.path === '/index.html' ? '/' : r.path));
      assert.deepEqual(paths.filter((p, i) => paths.indexOf(p) !== i), [], 'a file was sent twice');
    });

    await check('the site is served with its security headers, answers 304 when unchanged and has nothing inline', async () => {
      const answer = await fetch(server.url);
      assert.equal(answer.status, 200);
      assert.equal(answer.headers.get('content-security-policy'), kPolicy);
      assert.equal(answer.headers.get('x-content-type-options'), 'nosniff');
      assert.equal(answer.headers.get('referrer-policy'), 'no-referrer');
      const permissions = answer.headers.get('permissions-policy') || '';
      for (const p of ['camera=()', 'microphone=()', 'geolocation=()', 'fullscreen=(self)']) assert.ok(permissions.includes(p), permissions);
      const tag = answer.headers.get('etag');
      assert.match(tag || '', /^"[^"]+"$/);
      assert.equal((await fetch(server.url, { headers: { 'If-None-Match': tag } })).status, 304);
      assert.equal((await fetch(server.url, { headers: { 'If-None-Match': '"another"' } })).status, 200);
      const since = answer.headers.get('last-modified');
      assert.equal((await fetch(server.url, { headers: { 'If-Modified-Since': since } })).status, 304);
      assert.equal((await fetch(server.url, { headers: { 'If-Modified-Since': 'Thu, 01 Jan 1970 00:00:00 GMT' } })).status, 200);
      // Every page of the site: no style element or attribute, no handler, no script without a file.
      const pages = ['index.html', ...fs.readdirSync(path.join(served, 'privacy')).filter((f) => f.endsWith('.html')).map((f) => 'privacy/' + f)];
      assert.ok(pages.length >= 11, 'the policy in ten languages beside the game\'s page');
      for (const name of pages) {
        const text = fs.readFileSync(path.join(served, name), 'utf8');
        assert.doesNotMatch(text, /<style|\sstyle=|\son[a-z]+=|javascript:/i, name);
        for (const tag of text.match(/<script[^>]*>/gi) || []) assert.match(tag, /\ssrc=/, name + ': ' + tag);
      }
    });

    let consentBytes;
    await check('the privacy choices are saved to IndexedDB as they are answered', async () => {
      const first = (await probe(page)).consent;
      assert.equal(first.stored, false, 'a first launch has no stored choice');
      assert.equal(first.hasAccepted, false);
      const synced = await page.evaluate(() => Module.snoutSyncCount || 0);
      // Age confirmed, no personalised ads, no analytics: not the defaults, so a lost file shows.
      assert.equal(await page.evaluate(() => Module._snout_web_answer_consent(1, 0, 0)), 1);
      await page.waitForFunction((n) => (Module.snoutSyncCount || 0) > n, synced, { timeout: 10000 });
      consentBytes = Buffer.from(await page.evaluate((p) => Array.from(Module.snoutReadFile(p)), first.path));
      fs.mkdirSync(path.join(outDir, 'profile'), { recursive: true });
      fs.writeFileSync(path.join(outDir, 'profile', path.basename(first.path)), consentBytes);
    });

    let before;
    await check('a tap starts the first match', async () => {
      await page.touchscreen.tap(width / 2, height / 2);
      await page.waitForSelector('#start', { state: 'hidden' });
      await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._snout_web_probe())).state === 'Started', null, { timeout: 10000 });
      // On a phone the tap also takes the whole screen; leaving full screen brings back its button.
      assert.ok(await page.evaluate(() => !!document.fullscreenElement), 'the tap went full screen');
      await page.evaluate(() => document.exitFullscreen());
      await page.waitForSelector('#fullscreen', { state: 'visible', timeout: 5000 });
      await page.waitForFunction(() => window.soundsStarted > 0 && gameAudio.state === 'running', null, { timeout: 10000 });
      before = await probe(page);
      assert.equal(before.audible, true, 'the game plays through the browser\'s OpenAL');
      assert.equal(before.gameCount, 0, 'a fresh profile plays the first match');
      assert.ok(before.treasures.length > 0, 'treasures are buried');
    });

    await check('the safe-area insets become the engine\'s safe area, in drawable pixels', async () => {
      // What env(safe-area-inset-*) gives on a phone with a notch and a home bar.
      await page.evaluate(() => { document.getElementById('safe-area').style.padding = '30px 0px 20px 0px'; });
      await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._snout_web_probe())).safeArea[1] > 0, null, { timeout: 5000 });
      const state = await probe(page);
      assert.deepEqual(state.screen, [width * 2, height * 2]);
      assert.deepEqual(state.safeArea, [0, 40, width * 2, height * 2 - 100], 'y up: the bottom inset is the origin');
      await page.evaluate(() => { document.getElementById('safe-area').style.padding = ''; });
      await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._snout_web_probe())).safeArea[1] === 0, null, { timeout: 5000 });
    });

    await check('a hidden page pauses the game and suspends its audio; showing it resumes the audio, and the match on Resume', async () => {
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      assert.equal((await probe(page)).paused, true);
      await page.waitForFunction(() => window.gameAudio.state === 'suspended', null, { timeout: 5000 });
      await setHidden(false);
      assert.equal((await probe(page)).paused, false);
      await page.waitForFunction(() => window.gameAudio.state === 'running', null, { timeout: 5000 });
      // Back on the page, a match waits on its pause card; Resume counts 3-2-1 and play goes on. The
      // match's fade-in, caught by the pause, still ends (0.35 s) before a finger can reach Resume.
      await page.waitForFunction(() => JSON.parse(Module.ccall('snout_web_find', 'string', ['string'], ['PauseResume'])) !== null, null, { timeout: 5000 });
      await page.waitForTimeout(600);
      await tapAt(cdp, page, await find(page, 'PauseResume'));
      await page.waitForFunction(() => JSON.parse(Module.ccall('snout_web_find', 'string', ['string'], ['PauseResume'])) === null, null, { timeout: 5000 });
      await page.waitForTimeout(3500);
    });

    await check('a lost WebGL context says so, comes back and the match draws again', async () => {
      // The canvas as the game's frame left it: read after the game's own callback in the same
      // animation frame, before the browser lets the drawing buffer go. A spread of sampled texels,
      // and how many colours they show.
      const sample = () => page.evaluate(() => new Promise((resolve) => {
        requestAnimationFrame(() => {
          const gl = canvas.getContext('webgl2');
          const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
          const px = new Uint8Array(w * h * 4);
          gl.bindFramebuffer(gl.FRAMEBUFFER, null);
          gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
          const texels = [];
          for (let i = 0; i < w * h; i += 97) texels.push((px[4 * i] << 16) | (px[4 * i + 1] << 8) | px[4 * i + 2]);
          resolve({ texels, colours: new Set(texels).size });
        });
      }));
      assert.ok((await sample()).colours > 20, 'the match is drawn before the loss');
      await page.evaluate(() => {
        window.snoutLoseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
        snoutLoseContext.loseContext();
      });
      await page.waitForSelector('#graphics-note', { state: 'visible', timeout: 5000 });
      await page.screenshot({ path: path.join(outDir, 'web-context-lost.png') });
      // The game goes on meanwhile: frames keep counting and the match is still on.
      const lostAt = await page.evaluate(() => Module.snoutFrames);
      await page.waitForFunction((n) => Module.snoutFrames > n + 10, lostAt, { timeout: 5000 });
      assert.equal((await probe(page)).state, 'Started');
      await page.evaluate(() => snoutLoseContext.restoreContext());
      await page.waitForSelector('#graphics-note', { state: 'hidden', timeout: 5000 });
      const restoredAt = await page.evaluate(() => Module.snoutFrames);
      await page.waitForFunction((n) => Module.snoutFrames > n + 10, restoredAt, { timeout: 5000 });
      const first = await sample();
      await page.waitForTimeout(400);
      const second = await sample();
      await page.screenshot({ path: path.join(outDir, 'web-context-restored.png') });
      assert.ok(first.colours > 20, `the match is drawn again (${first.colours} colours)`);
      assert.notDeepEqual(first.texels, second.texels, 'the picture moves on from frame to frame');
    });

    // The floating joystick appears where the finger lands; a second finger rests far off.
    const origin = { x: width / 2, y: height * 0.75, id: 1 };
    const other = { x: width * 0.15, y: height * 0.2, id: 2 };
    await check('a second finger moving over the screen does not steer', async () => {
      // Measured from where the dog stands as the fingers land: the taps of the checks before
      // (Resume on the pause card among them) may have nudged it.
      const start = await probe(page);
      await touch(cdp, 'touchStart', [origin]);
      await touch(cdp, 'touchStart', [origin, other]);
      for (let i = 1; i <= 6; ++i) {
        await touch(cdp, 'touchMove', [origin, { ...other, x: other.x + i * 15, y: other.y + i * 10 }]);
        await page.waitForTimeout(80);
      }
      const state = await probe(page);
      const moved = Math.hypot(state.dog[0] - start.dog[0], state.dog[1] - start.dog[1]);
      assert.ok(moved < 0.05, `the dog stayed put (moved ${moved.toFixed(3)} m)`);
    });

    await check('the joystick walks the dog to a treasure and it digs', async () => {
      const { state, steps } = await steerToTreasure(page, cdp, origin, other);
      await touch(cdp, 'touchEnd', [other]);
      await touch(cdp, 'touchEnd', []);
      await page.screenshot({ path: path.join(outDir, 'web-dig.png') });
      const moved = Math.hypot(state.dog[0] - before.dog[0], state.dog[1] - before.dog[1]);
      // Held still, the joystick moved nothing (under 0.05 m, the check above); a treasure may lie
      // close to the start and a slow machine draws few frames, so any step past that counts.
      const nearest = Math.min(...before.treasures.map((t) => Math.hypot(t[0] - before.dog[0], t[1] - before.dog[1])));
      // A treasure buried within reach of where the dog stands is dug at once, with no walk at all.
      if (steps > 2)
        assert.ok(moved > 0.05, `the dog moved (${moved.toFixed(2)} m; nearest treasure ${nearest.toFixed(2)} m away)`);
      assert.ok(state.digs >= 1, 'the dog dug up a treasure');
    });

    await check('the match ends and the profile is saved to IndexedDB', async () => {
      await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._snout_web_probe())).gameCount === 1, null, { timeout: 15000 });
      await page.waitForFunction(() => (Module.snoutSyncCount || 0) > 0, null, { timeout: 10000 });
      await page.screenshot({ path: path.join(outDir, 'web-match-over.png') });
      const state = await probe(page);
      const bytes = await page.evaluate((p) => Array.from(Module.snoutReadFile(p)), state.profilePath);
      fs.mkdirSync(path.join(outDir, 'profile'), { recursive: true });
      fs.writeFileSync(path.join(outDir, 'profile', path.basename(state.profilePath)), Buffer.from(bytes));
    });

    await check('the second match, steered to a find, ends on the ranking', async () => {
      // The first match ends at its find and the second starts by itself; it runs its full time.
      await page.waitForFunction(() => {
        const s = JSON.parse(UTF8ToString(Module._snout_web_probe()));
        return s.state === 'Started' && s.gameCount === 1 && s.treasures.length > 0;
      }, null, { timeout: 20000 });
      await touch(cdp, 'touchStart', [origin]);
      const { state } = await steerToTreasure(page, cdp, origin, null);
      await touch(cdp, 'touchEnd', []);
      assert.ok(state.digs >= 1, 'the dog dug up a treasure');
      await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._snout_web_probe())).gameCount === 2, null, { timeout: 90000 });
    });

    await check('Watch again plays the match in the page with the viewer\'s controls; Back returns to the game', async () => {
      // The ranking slides in: its button is tapped where it comes to rest.
      let state = await probe(page), last = null;
      const deadline = Date.now() + 15000;
      while (Date.now() < deadline && !(state.buttons.WatchAgainButton &&
             JSON.stringify(state.buttons.WatchAgainButton) === JSON.stringify(last))) {
        last = state.buttons.WatchAgainButton;
        await page.waitForTimeout(250);
        state = await probe(page);
      }
      assert.ok(state.buttons.WatchAgainButton, 'the ranking offers Watch again');
      const ratio = state.screen[0] / width;
      const middle = (r) => ({ x: (r[0] + r[2] / 2) / ratio, y: (r[1] + r[3] / 2) / ratio });
      // A finger's tap on the game's own buttons: down for a few frames, then up.
      const tap = async (at) => {
        await touch(cdp, 'touchStart', [{ ...at, id: 3 }]);
        await page.waitForTimeout(120);
        await touch(cdp, 'touchEnd', []);
      };
      await page.screenshot({ path: path.join(outDir, 'web-ranking.png') });
      await tap(middle(state.buttons.WatchAgainButton));
      await page.waitForURL(/[?&]replay=match-[^&]*\.replay/, { timeout: 15000 });
      await page.waitForFunction(() => window.Module && Module.calledRun && Module.snoutFrames > 0, null, { timeout: 30000 });
      await page.waitForSelector('#start:not(.loading)');
      await page.touchscreen.tap(width / 2, height / 2);
      await page.waitForSelector('#start', { state: 'hidden' });
      if (await page.evaluate(() => !!document.fullscreenElement)) await page.evaluate(() => document.exitFullscreen());
      await page.waitForFunction(() => {
        const r = JSON.parse(UTF8ToString(Module._snout_web_probe())).replay;
        return r && r.started && r.position > 30;
      }, null, { timeout: 20000 });
      state = await probe(page);
      assert.match(state.profilePath, /^\/tmp\//, 'the viewer plays on a throwaway folder, never the profile');
      assert.equal(state.replay.speed, 1);
      assert.ok(state.replay.length > state.replay.position, 'the match is still playing');
      assert.equal(state.replay.controls.length, 6);
      assert.ok(state.replay.controls.every((r) => r && r[2] > 0), 'every control, Back included, is laid out');
      const [pause, speed1, , speed4, , back] = state.replay.controls;
      const inside = (r) => [Math.round(r[0] + r[2] * 0.15), Math.round(r[1] + r[3] / 2)];

      // Paused, the match holds still.
      await tap(middle(pause));
      await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._snout_web_probe())).replay.speed === 0, null, { timeout: 5000 });
      const held = (await probe(page)).replay.position;
      await page.waitForTimeout(400);
      assert.equal((await probe(page)).replay.position, held, 'a paused replay does not move on');
      // Back to 1x: drawn with 1x lit and 4x not; then 4x lights up instead and the match runs on.
      await tap(middle(speed1));
      await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._snout_web_probe())).replay.speed === 1, null, { timeout: 5000 });
      await page.waitForTimeout(200);
      const shot1 = await page.screenshot({ path: path.join(outDir, 'web-replay.png') });
      const lit = pixelAt(shot1, ...inside(speed1)), unlit = pixelAt(shot1, ...inside(speed4));
      assert.ok(!near(lit, unlit), `the speed shown differs from the others (${lit} against ${unlit})`);
      await tap(middle(speed4));
      await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._snout_web_probe())).replay.speed === 4, null, { timeout: 5000 });
      const at4 = (await probe(page)).replay.position;
      await page.waitForTimeout(300);
      const shot4 = await page.screenshot({ path: path.join(outDir, 'web-replay-4x.png') });
      assert.ok(near(pixelAt(shot4, ...inside(speed4)), lit), '4x is drawn lit');
      assert.ok(near(pixelAt(shot4, ...inside(speed1)), unlit), '1x is drawn unlit');
      const after = await probe(page);
      assert.ok(after.replay.position > at4 || after.replay.done, 'the match plays on at 4x');
      // The recorded steering walks the dog to its treasure again.
      await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._snout_web_probe())).digs >= 1, null, { timeout: 40000 });

      // Back: the game again, on the profile as the match left it.
      await tap(middle(back));
      await page.waitForURL((url) => !url.search.includes('replay='), { timeout: 15000 });
      await page.waitForFunction(() => window.Module && Module.calledRun && Module.snoutFrames > 0, null, { timeout: 30000 });
      const game = await probe(page);
      assert.equal(game.replay, undefined, 'the page plays the game');
      assert.equal(game.gameCount, 2);
      assert.equal(game.profilePath.startsWith('/snoutfield/'), true);
    });

    await check('after a reload the profile and the privacy choices are kept', async () => {
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.calledRun && Module.snoutFrames > 0, null, { timeout: 30000 });
      const state = await probe(page);
      assert.equal(state.gameCount, 2, 'the finished matches are remembered');
      const { stored, hasAccepted, personalisedAds, analyticsOn } = state.consent;
      assert.deepEqual({ stored, hasAccepted, personalisedAds, analyticsOn },
        { stored: true, hasAccepted: true, personalisedAds: false, analyticsOn: false }, 'the answers are remembered');
      const bytes = Buffer.from(await page.evaluate((p) => Array.from(Module.snoutReadFile(p)), state.consent.path));
      assert.ok(bytes.equals(consentBytes), 'reading the choices leaves their file as it was');
      // The finished match is kept too: its replay, the level's best, and its line.
      const replays = await page.evaluate(() => FS.readdir('/snoutfield/replays'));
      assert.equal(replays.filter((f) => /^match-.*\.replay$/.test(f)).length, 2, replays.join(' '));
      assert.ok(replays.includes('best-level-0.replay') && replays.includes('best-level-1.replay'), replays.join(' '));
      // Kept beside the screenshots, to be looked at (their size, what they hold).
      fs.mkdirSync(path.join(outDir, 'replays'), { recursive: true });
      for (const f of replays.filter((f) => f.endsWith('.replay'))) {
        const bytes = await page.evaluate((p) => Array.from(Module.snoutReadFile(p)), '/snoutfield/replays/' + f);
        fs.writeFileSync(path.join(outDir, 'replays', f), Buffer.from(bytes));
      }
      const history = Buffer.from(await page.evaluate(() => Array.from(Module.snoutReadFile('/snoutfield/history.jsonl'))))
        .toString('utf8').trim().split('\n');
      assert.equal(history.length, 2);
      const lines = history.map((l) => JSON.parse(l));
      assert.deepEqual(lines.map((l) => [l.match, l.matchCount]), [[1, 0], [2, 1]]);
      assert.ok(lines.every((l) => l.dogs[0].score >= 1), 'the lines are the matches played (the dog dug in each)');
      await page.screenshot({ path: path.join(outDir, 'web-reloaded.png') });
    });

    await check('the dog\'s name field brings up the keyboard, takes what it types and keeps the name', async () => {
      await page.waitForSelector('#start:not(.loading)', { timeout: 30000 });
      await page.touchscreen.tap(width / 2, height / 2);
      await page.waitForSelector('#start', { state: 'hidden' });
      // The matches played so far may have earned a gift, shown before the home screen: a player
      // opens it (and closes what it unlocked) first.
      const deadline = Date.now() + 30000;
      for (;;) {
        const { buttons } = await probe(page);
        if (buttons.CustomizeButton) break;
        assert.ok(Date.now() < deadline, 'the home screen comes up: ' + Object.keys(buttons).join(', '));
        const next = ['GreatButton', 'ClaimButton', 'SkipButton', 'KeptCopyOk'].find((n) => buttons[n]);
        if (next) {
          await page.waitForTimeout(600);  // popups grow in before they take taps
          await tapAt(cdp, page, await find(page, next));
        }
        await page.waitForTimeout(250);
      }
      await page.waitForTimeout(500);
      await tapAt(cdp, page, await find(page, 'CustomizeButton'));
      await page.waitForFunction(() => JSON.parse(Module.ccall('snout_web_find', 'string', ['string'], ['NameField'])) !== null, null, { timeout: 10000 });
      await page.waitForTimeout(300);
      const scrolled = () => page.evaluate(() => [scrollX, scrollY, document.scrollingElement.scrollTop, visualViewport.scale]);
      const before = await scrolled();
      await tapAt(cdp, page, await find(page, 'NameField'));
      // The input has the focus: that is what shows a phone's keyboard.
      await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'typing', null, { timeout: 5000 });
      const typing = await page.evaluate(() => {
        const t = document.getElementById('typing');
        return { inputmode: t.inputMode, enter: t.enterKeyHint, spell: t.spellcheck, font: parseFloat(getComputedStyle(t).fontSize) };
      });
      assert.deepEqual(typing, { inputmode: 'text', enter: 'done', spell: false, font: 16 });
      // Clear the dog's own name with Backspace, then type as a hardware keyboard and as a soft one
      // (text with no key events, as Android's keyboards send it).
      // The game reads one press of a key a frame, as a player types: a key a few frames apart.
      for (let i = 0; i < 14; ++i) {
        await page.keyboard.press('Backspace');
        await page.waitForTimeout(50);
      }
      await page.keyboard.type('Bo', { delay: 50 });
      await page.waitForTimeout(50);
      await page.keyboard.insertText('ñé');
      await page.waitForTimeout(200);
      const synced = await page.evaluate(() => Module.snoutSyncCount || 0);
      await page.keyboard.press('Enter');
      await page.waitForFunction((n) => (Module.snoutSyncCount || 0) > n, synced, { timeout: 10000 });
      assert.equal((await probe(page)).dogName, 'Boñé');
      assert.notEqual(await page.evaluate(() => document.activeElement && document.activeElement.id), 'typing', 'the keyboard closes');
      assert.deepEqual(await scrolled(), before, 'the page neither scrolled nor zoomed');
      await page.screenshot({ path: path.join(outDir, 'web-name.png') });
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.calledRun && Module.snoutFrames > 0, null, { timeout: 30000 });
      assert.equal((await probe(page)).dogName, 'Boñé', 'the name is kept');
    });

    await check('the full-screen button leaves the gear to the game at phone sizes', async () => {
      await page.waitForSelector('#start:not(.loading)', { timeout: 30000 });
      await page.touchscreen.tap(width / 2, height / 2);
      await page.waitForSelector('#start', { state: 'hidden' });
      await page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
      await page.waitForSelector('#fullscreen', { state: 'visible', timeout: 5000 });
      for (const size of [{ width: 390, height: 844 }, { width: 360, height: 640 }]) {
        await page.setViewportSize(size);
        await page.waitForFunction((w) => Module.snoutFrames > 0 && canvas.clientWidth === w, size.width);
        await page.waitForFunction(() => JSON.parse(Module.ccall('snout_web_find', 'string', ['string'], ['SettingsButton'])) !== null, null, { timeout: 15000 });
        await page.waitForTimeout(300);  // laid out at the new size
        for (const name of ['SettingsButton', 'PrivacyButton', 'PlayButton']) {
          const at = await find(page, name);
          const hit = await page.evaluate((p) => document.elementFromPoint(p.x, p.y).id, at);
          assert.equal(hit, 'canvas', `${name} at ${size.width}x${size.height} is under the page's ${hit}`);
        }
      }
    });

    await check('a finger on the bars beside a centred game column plays at the column\'s edge', async () => {
      // Portrait but wider than 9:16: the game is a 450 px column between two 75 px bars.
      await page.setViewportSize({ width: 600, height: 800 });
      await page.waitForFunction(() => Module.snoutFrames > 0 && canvas.clientWidth === 450);
      await page.waitForTimeout(300);
      const pointer = async () => (await probe(page)).pointer;
      // Beside the home screen's open grass, left of the column, then moved up along the bar.
      for (const [at, x] of [[{ x: 10, y: 360, id: 3 }, 0], [{ x: 590, y: 360, id: 4 }, 449 * 2]]) {
        await touch(cdp, 'touchStart', [at]);
        await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._snout_web_probe())).pointer.down, null, { timeout: 5000 });
        let p = await pointer();
        assert.ok(Math.abs(p.x - x) <= 2, `pressed at the column's edge (x ${p.x}, wanted ${x})`);
        assert.ok(Math.abs(p.y - (1600 - 720)) <= 2, `at the finger's height (y ${p.y})`);
        await touch(cdp, 'touchMove', [{ ...at, y: 320 }]);
        await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._snout_web_probe())).pointer.y > 900, null, { timeout: 5000 });
        await touch(cdp, 'touchEnd', []);
        await page.waitForFunction(() => !JSON.parse(UTF8ToString(Module._snout_web_probe())).pointer.down, null, { timeout: 5000 });
      }
      await page.setViewportSize({ width, height });
      await page.waitForFunction((w) => Module.snoutFrames > 0 && canvas.clientWidth === w, width);
      await page.waitForTimeout(300);
    });

    let blursSeen = 0, readBacksSeen = -1;
    await check('the back button closes a window, then pauses the match, then leaves the page', async () => {
      assert.deepEqual(await page.evaluate(() => history.state), { snoutfield: true }, 'the start tap pushed the game\'s entry');
      await tapAt(cdp, page, await find(page, 'SettingsButton'));
      await page.waitForFunction(() => JSON.parse(Module.ccall('snout_web_find', 'string', ['string'], ['SettingsClose'])) !== null, null, { timeout: 5000 });
      await page.waitForTimeout(600);  // grown in
      await page.screenshot({ path: path.join(outDir, 'web-back-popup.png') });
      await page.evaluate(() => history.back());
      await page.waitForFunction(() => JSON.parse(Module.ccall('snout_web_find', 'string', ['string'], ['SettingsClose'])) === null, null, { timeout: 5000 });
      await page.waitForFunction(() => history.state && history.state.snoutfield, null, { timeout: 5000 });
      assert.equal(page.url(), server.url, 'the page stayed');

      await page.waitForTimeout(500);
      await tapAt(cdp, page, await find(page, 'PlayButton'));
      await page.waitForFunction(() => JSON.parse(UTF8ToString(Module._snout_web_probe())).state === 'Started', null, { timeout: 15000 });
      await page.evaluate(() => history.back());
      await page.waitForFunction(() => JSON.parse(Module.ccall('snout_web_find', 'string', ['string'], ['PauseOverlay'])) !== null, null, { timeout: 5000 });
      await page.waitForFunction(() => history.state && history.state.snoutfield, null, { timeout: 5000 });
      assert.equal(page.url(), server.url, 'the page stayed');
      await page.screenshot({ path: path.join(outDir, 'web-back-paused.png') });
      // The settings window and the pause card sit on the blurred scene.
      blursSeen = (await probe(page)).blurs;
      readBacksSeen = await page.evaluate(() => window.screenReadBacks);

      // On the pause card, back goes on to what was open before the game (a blank tab, or the page
      // of the replay watched earlier in this run).
      await page.evaluate(() => history.back());
      await page.waitForURL((u) => u.href !== server.url, { timeout: 10000 });
      await page.goto(server.url);
      await page.waitForFunction(() => window.Module && Module.calledRun && Module.snoutFrames > 0, null, { timeout: 30000 });
    });

    await check('the service worker serves the build offline, fetches only a new build\'s changed files and starts it at the next start', async () => {
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
      const names = () => page.evaluate(() => caches.keys());
      const first = await names();
      assert.equal(first.length, 1);
      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.snoutFrames > 0, null, { timeout: 30000 });
      await context.setOffline(false);

      // A new build with one file changed: the page, and the worker written for it as scripts/web does.
      const index = path.join(served, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<body>', '<body data-build="next">'));
      const files = Object.keys(manifestOf(served)).filter((n) => n !== './');
      const next = 'snoutfield-' + execFileSync('/usr/bin/python3', [path.join(__dirname, '../../tools/web/write_worker.py'),
        served, path.join(__dirname, '../../app/web/sw.js'), ...files], { encoding: 'utf8' }).trim();
      for (const f of ['sw.js', 'index.html']) for (const z of ['.br', '.gz']) fs.rmSync(path.join(served, f + z), { force: true });
      const mark = sentSince(sentLog).length;
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.snoutFrames > 0, null, { timeout: 30000 });
      // The new worker installs in the background and waits.
      const waiting = () => page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting);
      for (const until = Date.now() + 30000; !(await waiting()) && Date.now() < until;) await page.waitForTimeout(200);
      assert.ok(await waiting(), 'the new build installed and waits for the next start');
      assert.deepEqual((await names()).sort(), [first[0], next].sort());
      const sent = sentSince(sentLog, mark);
      const fetched = [...new Set(sent.map((r) => r.path))].sort();
      assert.deepEqual(fetched, ['/', '/sw.js'], 'the update fetched only what changed: ' + JSON.stringify(sent));
      console.log(`       update: ${sent.reduce((sum, r) => sum + r.bytes, 0)} bytes sent (${fetched.join(', ')})`);

      // Within the visit, and on a reload of it, the page keeps the build it started with.
      assert.equal(await page.evaluate(() => document.body.dataset.build), undefined);
      assert.doesNotMatch(await page.evaluate(() => fetch('./').then((r) => r.text())), /data-build/);
      assert.doesNotMatch(await page.evaluate(() => fetch('index.html').then((r) => r.text())), /data-build/);
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.snoutFrames > 0, null, { timeout: 30000 });
      assert.equal(await page.evaluate(() => document.body.dataset.build), undefined, 'a reload mixed in the new build');

      // The next start (no page of the old build open) runs the new build and drops the old cache.
      // The old worker must be idle too: the page's fetches of the sounds and fonts, which follow
      // the game's start, are over first.
      await page.waitForFunction(() => Module.snoutSoundsDecoded && Module.snoutFontsLanded, null, { timeout: 30000 });
      await page.close();
      page = await context.newPage();
      listen(page);
      await page.goto(server.url);
      await page.waitForFunction(() => window.Module && Module.snoutFrames > 0, null, { timeout: 30000 });
      assert.equal(await page.evaluate(() => document.body.dataset.build), 'next');
      const deadline = Date.now() + 10000;
      while (JSON.stringify(await names()) !== JSON.stringify([next]) && Date.now() < deadline) await page.waitForTimeout(200);
      assert.deepEqual(await names(), [next]);
    });

    await check('a second tab waits behind a card, can take over, and the older tab never writes back', async () => {
      const second = await context.newPage();
      second.on('console', (m) => logs.push('second tab: ' + m.text()));
      await second.goto(server.url);
      await second.waitForSelector('#elsewhere:not(.hidden)', { timeout: 15000 });
      assert.match(await second.textContent('#elsewhere-text'), /Snoutfield is open in another tab/);
      assert.equal(await second.evaluate(() => !!Module.calledRun), false, 'the waiting tab has not read the profile');
      await second.screenshot({ path: path.join(outDir, 'web-other-tab.png') });
      const storedGeneration = () => second.evaluate(() => Number(localStorage.getItem('snoutfield.storageGeneration')) || 0);
      const generationBefore = await storedGeneration();
      assert.ok(generationBefore > 0, 'the first tab counted its writes');

      await second.click('#play-here');
      await second.waitForFunction(() => window.Module && Module.calledRun && Module.snoutFrames > 0, null, { timeout: 30000 });
      assert.equal(await second.isVisible('#elsewhere'), false, 'the tab that plays shows no card');
      assert.equal((await probe(second)).gameCount, 2, 'the second tab plays the stored profile');
      await page.waitForSelector('#elsewhere:not(.hidden)', { timeout: 10000 });
      assert.match(await page.textContent('#elsewhere-text'), /playing in another tab.*no longer saves/);

      // The first tab, which lost the lock, tries to save: nothing is written.
      const firstSyncs = await page.evaluate(() => Module.snoutSyncCount || 0);
      await page.evaluate(() => Module.snoutSyncStorage());
      await page.waitForTimeout(300);
      assert.equal(await page.evaluate(() => Module.snoutSyncCount || 0), firstSyncs, 'the older tab wrote');
      assert.equal(await storedGeneration(), generationBefore, 'the older tab bumped the stored generation');

      // The tab that plays writes, and a write from anywhere else (the generation moved on under
      // it) stops it from writing its now older profile back.
      const secondSyncs = await second.evaluate(() => Module.snoutSyncCount || 0);
      await second.evaluate(() => Module.snoutSyncStorage());
      await second.waitForFunction((n) => (Module.snoutSyncCount || 0) > n, secondSyncs, { timeout: 10000 });
      assert.equal(await storedGeneration(), generationBefore + 1);
      await second.evaluate(() => localStorage.setItem('snoutfield.storageGeneration', '1000'));
      await second.evaluate(() => Module.snoutSyncStorage());
      assert.equal(await second.evaluate(() => Module.snoutSyncRefused || 0), 1, 'a stale write was refused');
      assert.equal(await second.evaluate(() => Module.snoutSyncCount), secondSyncs + 1);
      await second.waitForSelector('#elsewhere:not(.hidden)', { timeout: 5000 });
      await second.close();
    });

    await check('a denser screen is drawn at the capped pixel ratio; no full-screen control where the browser has none', async () => {
      const dense = await phoneContext(browser, { width: 360, height: 640 }, 3);
      const densePage = await dense.newPage();
      // A browser without full screen (as on an iPhone).
      await densePage.addInitScript(() => {
        Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
        Object.defineProperty(Document.prototype, 'webkitFullscreenEnabled', { get: () => false });
      });
      await densePage.goto(server.url);
      await densePage.waitForFunction(() => window.Module && Module.snoutFrames > 0, null, { timeout: 30000 });
      const size = await densePage.evaluate(() => [canvas.width, canvas.clientWidth]);
      assert.equal(size[0], size[1] * 2, 'three device pixels per CSS pixel are drawn as two');
      await densePage.waitForSelector('#start:not(.loading)');
      await densePage.touchscreen.tap(180, 320);
      await densePage.waitForSelector('#start', { state: 'hidden' });
      assert.equal(await densePage.evaluate(() => !!document.fullscreenElement), false);
      assert.equal(await densePage.isVisible('#fullscreen'), false, 'the full-screen button stays hidden');
      await dense.close();
    });

    await check('the privacy policy button opens the game\'s own page in the player\'s language, under the policy', async () => {
      const tall = await phoneContext(browser, { width: 390, height: 844 }, 2, { locale: 'fr-FR' });
      watchPolicy(tall);
      // The page's new tab is kept from opening; what it was asked to open is loaded below.
      await tall.addInitScript(() => {
        window.opened = [];
        window.open = (url) => { window.opened.push(String(url)); return {}; };
      });
      const fresh = await tall.newPage();
      const freshCdp = await tall.newCDPSession(fresh);
      await fresh.goto(server.url);
      await fresh.waitForSelector('#start:not(.loading)', { timeout: 30000 });
      await fresh.touchscreen.tap(195, 422);
      await fresh.waitForSelector('#start', { state: 'hidden' });
      await fresh.waitForFunction(() => JSON.parse(Module.ccall('snout_web_find', 'string', ['string'], ['ConsentPolicyButton'])) !== null, null, { timeout: 10000 });
      await fresh.waitForTimeout(500);  // the window's fade in
      await tapAt(freshCdp, fresh, await find(fresh, 'ConsentPolicyButton'));
      await fresh.waitForFunction(() => window.opened.length > 0, null, { timeout: 5000 });
      const opened = await fresh.evaluate(() => window.opened);
      assert.equal(opened.length, 1);
      const address = new URL(opened[0], fresh.url());
      assert.equal(address.origin, new URL(server.url).origin, 'the site\'s own copy');
      assert.equal(address.pathname, '/privacy/fr.html');
      const policy = await tall.newPage();
      const answer = await policy.goto(address.href);
      assert.equal(answer.status(), 200);
      assert.equal(await policy.getAttribute('html', 'lang'), 'fr');
      assert.match(await policy.textContent('h1'), /confidentialité/);
      // Its style sheet applied: the heading has the game's green.
      assert.equal(await policy.evaluate(() => getComputedStyle(document.querySelector('h1')).color), 'rgb(46, 91, 37)');
      await policy.screenshot({ path: path.join(outDir, 'web-privacy-fr.png') });
      await tall.close();
    });

    await check('the start screen shows the dog, the title and the loading bar, then Tap to play', async () => {
      const tall = await phoneContext(browser, { width: 390, height: 844 }, 2);
      watchPolicy(tall);
      // Every value the loading bar shows, from the first one.
      await tall.addInitScript(() => {
        window.progressSeen = [];
        const look = () => {
          const bar = document.getElementById('progress');
          if (bar && bar.value !== window.progressSeen[window.progressSeen.length - 1]) window.progressSeen.push(bar.value);
          if (!window.Module || !Module.snoutReadyAt) requestAnimationFrame(look);
        };
        requestAnimationFrame(look);
      });
      // The game's data held back until the loading screen is taken.
      let release;
      const held = new Promise((resolve) => { release = resolve; });
      await tall.route('**/snoutfield.data', async (route) => { await held; await route.continue(); });
      const fresh = await tall.newPage();
      await fresh.goto(server.url);
      await fresh.waitForFunction(() => { const art = document.querySelector('#start .art'); return art && art.complete && art.naturalWidth > 0; });
      assert.ok(await fresh.isVisible('#progress'), 'the bar shows while the game loads');
      assert.equal(await fresh.isVisible('#start .hint'), false, 'no Tap to play before it can start');
      await fresh.screenshot({ path: path.join(outDir, 'web-start-loading-390x844.png') });
      release();
      await fresh.waitForSelector('#start:not(.loading)', { timeout: 30000 });
      await fresh.waitForTimeout(300);
      await fresh.screenshot({ path: path.join(outDir, 'web-start-390x844.png') });
      assert.equal(await fresh.textContent('#start h1'), 'Snoutfield');
      assert.ok(await fresh.isVisible('#start .art'), 'the dog is shown');
      assert.ok(await fresh.isVisible('#start .hint'), 'Tap to play is shown once loaded');
      assert.equal(await fresh.isVisible('#progress'), false, 'the bar goes once loaded');
      const seen = await fresh.evaluate(() => window.progressSeen);
      assert.ok(seen.some((v) => v > 0 && v < 1), `the bar moved through the load (${seen})`);
      assert.equal(seen[seen.length - 1], 1);
      for (let i = 1; i < seen.length; ++i) assert.ok(seen[i] >= seen[i - 1], `the bar never goes back (${seen})`);
      const art = await fresh.evaluate(() => document.querySelector('#start .art').getBoundingClientRect().width);
      assert.ok(art > 200, `the picture is large on a phone (${art} px)`);
      await tall.close();
    });

    await check('the start screen says Loading and Tap to play in the browser\'s language, from before the game runs', async () => {
      const cases = [
        { locale: 'en-US', lang: 'en', loading: /^Loading…/, tap: 'Tap to play' },
        { locale: 'de-DE', lang: 'de', loading: /^Wird geladen…/, tap: 'Tippen zum Spielen' },
        { locale: 'ja-JP', lang: 'ja', loading: /^読み込み中…/, tap: 'タップしてプレイ' },
        { locale: 'pt-BR', lang: 'pt', loading: /^Carregando…/, tap: 'Toque para jogar' },
        // A language the game has no table for: the next one the browser asks for.
        { locale: 'nl-NL', languages: ['nl-NL', 'fr-FR'], lang: 'fr', loading: /^Chargement…/, tap: 'Touche pour jouer' },
      ];
      for (const c of cases) {
        const phone = await phoneContext(browser, { width: 360, height: 640 }, 2, { locale: c.locale });
        watchPolicy(phone);
        if (c.languages) {
          await phone.addInitScript((l) => Object.defineProperty(navigator, 'languages', { get: () => l }), c.languages);
        }
        let release;
        const held = new Promise((resolve) => { release = resolve; });
        await phone.route('**/snoutfield.data', async (route) => { await held; await route.continue(); });
        const shown = await phone.newPage();
        await shown.goto(server.url);
        await shown.waitForFunction(() => document.getElementById('progress') !== null);
        assert.match(await shown.textContent('#status'), c.loading, c.locale + ' while loading');
        assert.equal(await shown.evaluate(() => document.documentElement.lang), c.lang, c.locale);
        assert.equal(await shown.getAttribute('#start', 'aria-label'), c.tap, c.locale);
        if (c.lang === 'ja') await shown.screenshot({ path: path.join(outDir, 'web-start-loading-ja.png') });
        release();
        await shown.waitForSelector('#start:not(.loading)', { timeout: 30000 });
        assert.equal(await shown.textContent('#start-hint'), c.tap, c.locale + ' once loaded');
        if (c.lang === 'ja') await shown.screenshot({ path: path.join(outDir, 'web-start-ja.png') });
        await phone.close();
      }
    });

    await check('the tap waits for neither the sounds nor other scripts\' fonts, which come after it; a CJK browser gets its font first', async () => {
      const kCjkFace = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc';
      const cases = [
        { locale: 'en-US', fontsFirst: false },
        { locale: 'ko-KR', fontsFirst: true },
      ];
      for (const c of cases) {
        const phone = await phoneContext(browser, { width: 360, height: 640 }, 2, { locale: c.locale });
        watchPolicy(phone);
        const releases = {};
        for (const name of ['sounds', 'fonts']) {
          const held = new Promise((resolve) => { releases[name] = resolve; });
          await phone.route(`**/snoutfield-${name}.data`, async (route) => { await held; await route.continue(); });
        }
        const shown = await phone.newPage();
        await shown.goto(server.url);
        if (c.fontsFirst) {
          // The game does not start without the face its first screen needs.
          await shown.waitForTimeout(2500);
          assert.equal(await shown.evaluate(() => !!(window.Module && Module.calledRun)), false, c.locale + ': started without its font');
          releases.fonts();
        }
        await shown.waitForSelector('#start:not(.loading)', { timeout: 30000 });
        const atReady = await shown.evaluate((f) => ({ sounds: !!Module.snoutSoundsDecoded, face: FS.analyzePath(f).exists }), kCjkFace);
        assert.deepEqual(atReady, { sounds: false, face: c.fontsFirst }, c.locale + ' when the tap is taken');
        // The bold Latin face alone, or all three.
        assert.equal((await probe(shown)).fontFaces, c.fontsFirst ? 3 : 1, c.locale + ': the game\'s faces at the start');
        // Tapped before the sounds are there, the game goes on and takes them in once they come.
        await shown.touchscreen.tap(180, 320);
        await shown.waitForSelector('#start', { state: 'hidden' });
        releases.sounds();
        if (!c.fontsFirst) releases.fonts();
        await shown.waitForFunction((f) => Module.snoutSoundsDecoded && FS.analyzePath(f).exists &&
          FS.readdir('/generated/Sounds').some((n) => /\.wav$/.test(n)), kCjkFace, { timeout: 30000 });
        const frames = await shown.evaluate(() => Module.snoutFrames);
        await shown.waitForFunction((n) => Module.snoutFrames > n + 10, frames, { timeout: 10000 });
        assert.equal((await probe(shown)).fontFaces, 3, c.locale + ': the game reads the faces that came later');
        await phone.close();
      }
    });

    await check('a phone held sideways is asked to turn upright, in its language; upright it plays', async () => {
      const cases = [
        { viewport: { width: 844, height: 390 }, locale: 'en-US', card: true, text: /^Turn your phone upright/ },
        { viewport: { width: 844, height: 390 }, locale: 'de-DE', card: true, text: /aufrecht/ },
        { viewport: { width: 844, height: 390 }, locale: 'ja-JP', card: true, text: /縦向き/ },
        { viewport: { width: 390, height: 844 }, locale: 'en-US', card: false },
      ];
      for (const c of cases) {
        const phone = await phoneContext(browser, c.viewport, 2, { locale: c.locale });
        watchPolicy(phone);
        const shown = await phone.newPage();
        await shown.goto(server.url);
        await shown.waitForFunction(() => window.Module && Module.snoutFrames > 0, null, { timeout: 30000 });
        const name = `${c.viewport.width}x${c.viewport.height} ${c.locale}`;
        assert.equal(await shown.isVisible('#turn'), c.card, name);
        if (c.card) {
          assert.match(await shown.textContent('#turn-text'), c.text, name);
          // Over everything, the start screen included: a tap anywhere meets the card.
          const hit = await shown.evaluate(() => document.elementFromPoint(innerWidth / 2, innerHeight / 2).closest('#turn') !== null);
          assert.ok(hit, name + ': the card is on top');
          if (c.locale === 'en-US') await shown.screenshot({ path: path.join(outDir, 'web-turn-844x390.png') });
        }
        await phone.close();
      }
    });

    await check('no popup\'s blur read the screen back (no GPU stall through a popup)', async () => {
      assert.ok(blursSeen > 0, 'a popup with a blur was shown');
      assert.equal(readBacksSeen, 0, 'the screen was read back');
      assert.deepEqual(logs.filter((l) => kReadBackStall.test(l)), []);
    });

    await check('no page was refused anything under the site\'s content security policy', async () => {
      assert.deepEqual(refusals, []);
    });
  } catch (e) {
    console.log('page log:\n  ' + logs.join('\n  '));
  } finally {
    await browser.close();
    server.close();
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 && results.length === kChecks ? 0 : 1);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
