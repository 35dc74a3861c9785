// The web build's figures in headless Chromium: the compressed download, the time from navigation
// to the first presented frame (first visit, then a second visit served by the service worker, and
// an offline start), and the cost of a frame of a regular match at 540x960, measured as
// bench/frame measures the desktop's (the World's step plus the render passes' submission).
//
// Usage: node web_bench.js SITE_DIR [SECONDS]   (scripts/web-bench runs it beside bench/frame)
// Prints a table, then one JSON line (prefixed "web-bench: ") for scripts to read.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { launchBrowser, serveSite } = require('../tests/web/web_support');

const [siteDir, secondsArg] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node web_bench.js SITE_DIR [SECONDS]');
  process.exit(2);
}
const seconds = Number(secondsArg || 10);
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

async function main() {
  const server = await serveSite(siteDir);
  const browser = await launchBrowser();
  const result = { sizes: sizes() };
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
  console.log('web-bench: ' + JSON.stringify({
    totalBrotli: result.totalBrotli, firstVisitMs: result.firstVisitMs, secondVisitMs: result.secondVisitMs,
    offlineMs: result.offlineMs, frameMedianMs: f.frame[0], frames: f.frames,
  }));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
