// Debian's firefox-esr for page_driver.py, driven over WebDriver BiDi by puppeteer-core
// (no geckodriver, no browser download). One command a line on standard input, one JSON
// answer a line on standard output:
//   {"op": "viewport", "width": 400, "height": 600, "ratio": 1.25}
//   {"op": "preload", "source": "..."}     script run in every document before the page's
//   {"op": "goto", "url": "..."}
//   {"op": "eval", "expression": "..."}    its value, promises awaited
//   {"op": "key", "down": "Alt"}, {"op": "key", "up": "Alt"}   puppeteer key names
//   {"op": "click", "x": 10, "y": 20}, {"op": "tap", "x": 10, "y": 20}   CSS pixels
//   {"op": "touch", "points": [[10, 20], [30, 20]], "pause": 20}   one finger's path
//   {"op": "screenshot"}                   the viewport, device pixels, PNG in base64
//   {"op": "console"}                      the console messages since the last asking
//   firefox_bridge.mjs FIREFOX touch|mouse [window]   a window of its own on $DISPLAY, as
//                                                     a player's, or headless
import puppeteer from 'puppeteer-core';
import { createInterface } from 'node:readline';

const [executablePath, touch, shown] = process.argv.slice(2);
const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath,
    headless: shown !== 'window',
    // No test watches the network, and the agent that would tell of every request costs
    // each page's loads time that a player's browser does not spend.
    networkEnabled: false,
    // Touch events only where the test asks for a touch screen, as on a phone.
    extraPrefsFirefox: { 'dom.w3c_touch_events.enabled': touch === 'touch' ? 1 : 0 },
});
const page = (await browser.pages())[0] || await browser.newPage();
let messages = [];
page.on('console', message => messages.push(`${message.type()}: ${message.text()}`));
page.on('pageerror', error => messages.push(`pageerror: ${error.message}`));

const ops = {
    viewport: c => page.setViewport({ width: c.width, height: c.height, deviceScaleFactor: c.ratio }),
    preload: c => page.evaluateOnNewDocument(c.source),
    goto: c => page.goto(c.url, { waitUntil: 'load' }),
    eval: c => page.evaluate(c.expression),
    key: c => (c.down !== undefined ? page.keyboard.down(c.down) : page.keyboard.up(c.up)),
    click: c => page.mouse.click(c.x, c.y),
    tap: c => page.touchscreen.tap(c.x, c.y),
    touch: async c => {
        const [first, ...rest] = c.points;
        await page.touchscreen.touchStart(first[0], first[1]);
        for (const [x, y] of rest) {
            await new Promise(done => setTimeout(done, c.pause));
            await page.touchscreen.touchMove(x, y);
        }
        await page.touchscreen.touchEnd();
    },
    screenshot: () => page.screenshot({ encoding: 'base64' }),
    console: () => { const out = messages; messages = []; return out; },
};

function answer(reply) { process.stdout.write(JSON.stringify(reply) + '\n'); }

answer({ ok: true, value: await browser.version() });
const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
    const command = JSON.parse(line);
    try {
        const value = await ops[command.op](command);
        answer({ ok: true, value: value === undefined ? null : (command.op === 'goto' ? null : value) });
    } catch (error) {
        answer({ ok: false, error: String(error && error.message || error) });
    }
}
await browser.close();
