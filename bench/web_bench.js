// The web build's figures in headless Chromium: the compressed download, the time from navigation
// to the first presented frame (first visit, then a second visit served by the service worker, and
// an offline start), and the cost of a frame of a regular match at 540x960, measured as
// bench/frame measures the desktop's (the World's step plus the render passes' submission).
//
// Then the start on a phone's link: the time from navigation until the start screen takes its tap
// (tap-ready), cold (a first visit: no cache, no service worker) and warm (a later visit, served by
// the service worker), under Chromium's network and CPU throttling (kPhone), with where a cold
// start's time went.
//
// Usage: node web_bench.js SITE_DIR [SECONDS] [--start]   (scripts/web-bench runs it beside
// bench/frame; --start times the throttled start alone)
// Prints a table, then one JSON line (prefixed "web-bench: ") for scripts to read.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { launchBrowser, serveSite } = require('../tests/web/web_support');

const args = process.argv.slice(2);
const startOnly = args.includes('--start');
const [siteDir, secondsArg] = args.filter((a) => a !== '--start');
if (!siteDir) {
  console.error('usage: node web_bench.js SITE_DIR [SECONDS] [--start]');
  process.exit(2);
}
const seconds = Number(secondsArg || 10);
// A phone on a good mobile link: 9 Mbit/s each way, 170 ms round trips, a CPU four times slower
// than this machine's. Chromium adds the latency to every request's answer.
const kPhone = { downloadBitsPerSecond: 9e6, uploadBitsPerSecond: 9e6, latencyMs: 170, cpuSlowdown: 4 };
const kGoal = { coldMs: 1500, warmMs: 600 };
const kPhoneVisits = { cold: 3, warm: 5 };
const kViewport = { width: 540, height: 960 };
const kVisits = { first: 3, second: 5 };  // page loads timed; the median is reported

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor((v.length - 1) / 2)];
}

function sizes() {
  const rows = [];
  // Every file of the site, the privacy policy's folder too.
  for (const name of fs.readdirSync(siteDir, { recursive: true }).sort()) {
    if (/\.(br|gz)$/.test(name) || fs.statSync(path.join(siteDir, name)).isDirectory()) continue;
    const file = path.join(siteDir, name);
    const raw = fs.statSync(file).size;
    // What the server sends: the .br beside it when there is one (PNGs go as they are).
    const br = fs.existsSync(file + '.br') ? fs.statSync(file + '.br').size : raw;
    const gz = fs.existsSync(file + '.gz') ? fs.statSync(file + '.gz').size : zlib.gzipSync(fs.readFileSync(file)).length;
    rows.push({ name, raw, gz, br });
  }
  return rows;
}

// Milliseconds from the navigation's start (performance.now()'s origin) to the first frame, and
// the steps on the way there.
const kSteps = [];
async function firstFrame(page, url, label) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.snoutFirstFrameAt > 0 && Module.snoutReadyAt > 0, null, { timeout: 60000 });
  const t = await page.evaluate(() => ({
    page: performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd,
    runtime: Module.snoutRuntimeAt, main: Module.snoutMainDoneAt, first: Module.snoutFirstFrameAt,
    ready: Module.snoutReadyAt,
    sounds: Module.snoutSoundsDecodedMs || 0,
    ...Module.snoutStartupMs,
  }));
  kSteps.push({ label, ...t });
  return t.first;
}

// Throttles a page as kPhone says, through the DevTools protocol, before it navigates.
async function throttle(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: kPhone.latencyMs,
    downloadThroughput: kPhone.downloadBitsPerSecond / 8, uploadThroughput: kPhone.uploadBitsPerSecond / 8,
  });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: kPhone.cpuSlowdown });
  return cdp;
}

// One throttled visit: milliseconds from navigation to the tap being taken, the steps on the way,
// and when each file had arrived.
async function tapReady(page, url) {
  await throttle(page);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.snoutReadyAt > 0, null, { timeout: 120000, polling: 50 });
  return page.evaluate(() => ({
    ready: Module.snoutReadyAt,
    page: performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd,
    runtime: Module.snoutRuntimeAt || 0, main: Module.snoutMainDoneAt || 0, first: Module.snoutFirstFrameAt || 0,
    sounds: Module.snoutSoundsAt || 0,
    files: performance.getEntriesByType('resource').map((e) => ({
      name: e.name.replace(location.origin + '/', ''), start: e.startTime, end: e.responseEnd, bytes: e.transferSize,
    })),
  }));
}

// Cold: each visit in a fresh context; warm: later visits of the last one, once its service
// worker has taken over.
async function phoneStart(browser, url) {
  const colds = [], warms = [];
  let context;
  for (let i = 0; i < kPhoneVisits.cold; ++i) {
    if (context) await context.close();
    context = await browser.newContext({ viewport: kViewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    colds.push(await tapReady(page, url));
    if (i === kPhoneVisits.cold - 1) await page.evaluate(() => navigator.serviceWorker.ready);
    await page.close();
  }
  for (let i = 0; i < kPhoneVisits.warm; ++i) {
    const page = await context.newPage();
    warms.push(await tapReady(page, url));
    await page.close();
  }
  await context.close();
  const byReady = (a, b) => a.ready - b.ready;
  return { cold: [...colds].sort(byReady)[Math.floor((colds.length - 1) / 2)], warm: [...warms].sort(byReady)[Math.floor((warms.length - 1) / 2)] };
}

function printPhoneStart(start) {
  const link = `${kPhone.downloadBitsPerSecond / 1e6} Mbit/s, ${kPhone.latencyMs} ms RTT, CPU ${kPhone.cpuSlowdown}x slower`;
  console.log(`\nweb build: tap-ready on a phone's link (${link}), ms after navigation`);
  const row = (label, t, goal, n) => console.log(`  ${label.padEnd(26)} ${t.ready.toFixed(0).padStart(9)}   goal <= ${goal}: ` +
    `${t.ready <= goal ? 'met' : 'MISSED'}   (median of ${n})`);
  row('cold (first visit)', start.cold, kGoal.coldMs, kPhoneVisits.cold);
  row('warm (service worker)', start.warm, kGoal.warmMs, kPhoneVisits.warm);
  for (const [label, t] of [['cold', start.cold], ['warm', start.warm]]) {
    console.log(`  ${label} on the way: page ${t.page.toFixed(0)}, wasm ready ${t.runtime.toFixed(0)}, main done ${t.main.toFixed(0)}, ` +
      `first frame ${t.first.toFixed(0)}, tap taken ${t.ready.toFixed(0)}, sounds in ${t.sounds ? t.sounds.toFixed(0) : 'later'}`);
    for (const f of t.files.sort((a, b) => a.start - b.start)) {
      console.log(`    ${f.name.padEnd(30)} ${f.start.toFixed(0).padStart(6)} .. ${f.end.toFixed(0).padStart(6)}   ${(f.bytes / 1024).toFixed(1).padStart(7)} KiB on the wire`);
    }
  }
}

async function main() {
  const server = await serveSite(siteDir);
  const browser = await launchBrowser();
  const result = { sizes: sizes() };
  if (startOnly) {
    try {
      const start = await phoneStart(browser, server.url);
      printPhoneStart(start);
      console.log('web-bench: ' + JSON.stringify({ coldTapReadyMs: start.cold.ready, warmTapReadyMs: start.warm.ready }));
    } finally {
      await browser.close();
      server.close();
    }
    return;
  }
  try {
    // First visits: each in a fresh context (no cache, no service worker); the median of three.
    const firsts = [];
    let context;
    for (let i = 0; i < kVisits.first; ++i) {
      if (context) await context.close();
      context = await browser.newContext({ viewport: kViewport, deviceScaleFactor: 1, hasTouch: true });
      const page = await context.newPage();
      firsts.push(await firstFrame(page, server.url, 'first visit'));
      if (i === kVisits.first - 1) {
        // The service worker installs in the background; once it is active the next visits are
        // served from its cache.
        await page.evaluate(() => navigator.serviceWorker.ready);
      }
      await page.close();
    }
    result.firstVisitMs = median(firsts);
    const cached = [];
    for (let i = 0; i < kVisits.second; ++i) {
      const second = await context.newPage();
      cached.push(await firstFrame(second, server.url, 'second visit'));
      result.secondVisitFromCache = await second.evaluate(() =>
        performance.getEntriesByType('resource').filter((e) => /snoutfield\.(wasm|data|js)$/.test(e.name)).every((e) => e.transferSize === 0));
      await second.close();
    }
    result.secondVisitMs = median(cached);
    await context.setOffline(true);
    const offline = await context.newPage();
    result.offlineMs = await firstFrame(offline, server.url, 'offline start').catch(() => null);
    await offline.close();
    await context.close();

    // A regular match, as bench/frame plays it, in a context of its own (a fresh profile).
    const benchContext = await browser.newContext({ viewport: kViewport, deviceScaleFactor: 1, hasTouch: true });
    const bench = await benchContext.newPage();
    await bench.goto(server.url + '?bench');
    await bench.waitForSelector('#start:not(.loading)', { timeout: 60000 });
    await bench.touchscreen.tap(kViewport.width / 2, kViewport.height / 2);
    await bench.waitForTimeout(2000);  // the match starts and settles
    await bench.evaluate(() => Module._snout_web_bench_report());
    await bench.waitForTimeout(seconds * 1000);
    result.frame = JSON.parse(await bench.evaluate(() => UTF8ToString(Module._snout_web_bench_report())));
    result.renderer = await bench.evaluate(() => {
      const gl = document.createElement('canvas').getContext('webgl2');
      const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
      return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
    });
    await benchContext.close();
    result.phone = await phoneStart(browser, server.url);
  } finally {
    await browser.close();
    server.close();
  }

  const kb = (n) => (n / 1024).toFixed(1);
  console.log('\nweb build: download (KiB)');
  console.log(`  ${'file'.padEnd(26)} ${'raw'.padStart(9)} ${'gzip'.padStart(9)} ${'brotli'.padStart(9)}`);
  let total = { raw: 0, gz: 0, br: 0 };
  for (const r of result.sizes) {
    console.log(`  ${r.name.padEnd(26)} ${kb(r.raw).padStart(9)} ${kb(r.gz).padStart(9)} ${kb(r.br).padStart(9)}`);
    for (const k of ['raw', 'gz', 'br']) total[k] += r[k];
  }
  result.totalBrotli = total.br;
  console.log(`  ${'whole site'.padEnd(26)} ${kb(total.raw).padStart(9)} ${kb(total.gz).padStart(9)} ${kb(total.br).padStart(9)}   goal <= 3072 (brotli)`);
  console.log('\nweb build: navigation to first frame (ms), headless Chromium');
  console.log(`  first visit (median of ${kVisits.first})   ${result.firstVisitMs.toFixed(0).padStart(9)}   goal <= 1500`);
  console.log(`  second visit (median of ${kVisits.second})  ${result.secondVisitMs.toFixed(0).padStart(9)}   goal <= 500   from the service worker: ${result.secondVisitFromCache}`);
  console.log(`  offline start              ${result.offlineMs === null ? '   failed' : result.offlineMs.toFixed(0).padStart(9)}`);
  console.log('  on the way (ms after navigation; spans in main):');
  for (const t of kSteps) {
    console.log(`    ${t.label.padEnd(14)} page ${t.page.toFixed(0)}, sounds decoded in ${t.sounds.toFixed(0)}, wasm ready ${t.runtime.toFixed(0)}, main done ${t.main.toFixed(0)}` +
      ` (content ${t.register.toFixed(0)}, boot scene ${t.scene.toFixed(0)}, WebGL context ${t.context.toFixed(0)}), first frame ${t.first.toFixed(0)}` +
      `; sounds loaded, tap taken from ${t.ready.toFixed(0)}`);
  }
  const f = result.frame;
  console.log(`\nweb build: frame of a regular match, 540x960, ${f.frames} frames, WebGL on ${result.renderer}`);
  console.log(`  ${'per frame (ms)'.padEnd(26)} ${'median'.padStart(9)} ${'p95'.padStart(9)}`);
  console.log(`  ${'update (World::Step)'.padEnd(26)} ${f.update[0].toFixed(3).padStart(9)} ${f.update[1].toFixed(3).padStart(9)}`);
  console.log(`  ${'render submit'.padEnd(26)} ${f.submit[0].toFixed(3).padStart(9)} ${f.submit[1].toFixed(3).padStart(9)}`);
  console.log(`  ${'update + submit'.padEnd(26)} ${f.frame[0].toFixed(3).padStart(9)} ${f.frame[1].toFixed(3).padStart(9)}`);
  // SwiftShader rasterises in Chromium's GPU process on the CPU: it, not the game, sets this rate.
  console.log(`  presented: ${(f.frames / seconds).toFixed(1)} frames per second (software rasteriser)`);
  printPhoneStart(result.phone);
  console.log('web-bench: ' + JSON.stringify({
    totalBrotli: result.totalBrotli, firstVisitMs: result.firstVisitMs, secondVisitMs: result.secondVisitMs,
    offlineMs: result.offlineMs, frameMedianMs: f.frame[0], frames: f.frames,
    coldTapReadyMs: result.phone.cold.ready, warmTapReadyMs: result.phone.warm.ready,
  }));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
