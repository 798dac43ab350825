'use strict';
// The page's side of the game: it loads the module, hands it keys, clicks, touches,
// timer ticks and the answers of the dialogs, does what the module asks of the page
// (`page` below, the module's imports), and draws the client area. No rule of the game
// or of the window lives here.
(() => {
  // What a Content-Security-Policy of the server's blocks, stricter than the page's own.
  const blocked = [];
  document.addEventListener('securitypolicyviolation', event => blocked.push(event.effectiveDirective));
  // The module's bytes, asked for once the first frame is on its way; null for a page
  // opened from a file, which may fetch nothing.
  function requestModule() {
    if (location.protocol === 'file:') return null;
    return new Promise((resolve, reject) => {
      const request = new XMLHttpRequest();
      request.open('GET', 'falquin.wasm');
      request.responseType = 'arraybuffer';
      request.onload = () => request.status === 200 ? resolve(request.response) : reject(new Failure('status', request.status));
      request.onerror = () => reject(new Failure('network'));
      request.send();
    });
  }
  // The line said where the script cannot run goes as soon as it runs.
  document.getElementById('no-script').remove();
  const facts = JSON.parse(document.getElementById('facts').textContent);

  const fromBase64 = text => Uint8Array.fromBase64 ? Uint8Array.fromBase64(text)
    : Uint8Array.from(atob(text), c => c.charCodeAt(0));

  const [WIDTH, HEIGHT] = facts.client;
  const root = document.getElementById('falquin');
  const canvas = document.getElementById('screen');
  // Its drawing context is taken at the first drawing, once the client area has its unit
  // and size: taking it computes the page's style, which then needs no second pass.
  let screen = null;
  const screenContext = () => (screen ??= canvas.getContext('2d', {alpha: false}));
  // In the model's order of the buttons.
  const buttons = [...root.querySelectorAll('button[data-control]')]
    .sort((a, b) => a.dataset.control - b.dataset.control);
  // In the model's order of the read-outs.
  const readouts = Object.keys(facts.readouts).map(id => document.getElementById(id));
  const dialogs = {
    help: document.getElementById('help'),
    question: document.getElementById('question'),
    notice: document.getElementById('notice'),
  };
  const opened = [];  // the open dialogs, the topmost last
  let game = null;  // the module's exports, once it runs
  let ended = false;

  // ---- The client area, drawn at a whole number of device pixels per pixel ----
  //
  // Everything but the text is in `pixels`, the client area's own pixels, as the module
  // draws them (before it runs, as the page's facts hold the first window). A drawn area
  // goes to the screen canvas as it is at factor 1; at a larger factor it goes through
  // the canvas `art` of the same size, enlarged, each pixel a square of `scale` device
  // pixels. The text is the page's own, in CSS pixels of scale / devicePixelRatio (the
  // custom property --u).
  let art = null;
  function artCanvas() {
    if (!art) {
      art = document.createElement('canvas');
      art.width = WIDTH;
      art.height = HEIGHT;
    }
    return art;
  }
  const pixels = new ImageData(WIDTH, HEIGHT);
  // The bytes R, G, B, A of a pixel as one word, in the machine's byte order: R is the
  // low byte where the machine is little-endian, as nearly every one that runs a browser
  // is, and the high byte elsewhere. The module's buffer is copied word for word, so
  // only the colours the script writes itself depend on it.
  const words = new Uint32Array(pixels.data.buffer);
  const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  const colour = littleEndian ? rgb => 0xff000000 | (rgb & 0xff) << 16 | (rgb & 0xff00) | rgb >> 16 & 0xff
    : rgb => (rgb << 8 | 0xff) >>> 0;
  let scale = 0;

  // A picture given as runs of equal pixels row by row, each the index of its colour in
  // the picture's palette (0xRRGGBB) and its length, into `target`'s words.
  function unpack({palette, runs}, target) {
    const colours = palette.map(colour);
    for (let i = 0, at = 0; i < runs.length; i += 2) {
      target.fill(colours[runs[i]], at, at + runs[i + 1]);
      at += runs[i + 1];
    }
  }

  // The picture of an area [x, y, w, h], given as runs, into `target`'s words, whose rows
  // are `width` long.
  function unpackArea(picture, [x, y, w, h], target, width) {
    const drawn = new Uint32Array(w * h);
    unpack(picture, drawn);
    for (let row = 0; row < h; ++row) target.set(drawn.subarray(row * w, row * w + w), (y + row) * width + x);
  }

  // The client area as the window first shows it, painted by the model when the page was
  // built: all but the preview, which the module draws. fit() then shows it.
  function paintWindow() {
    unpack(facts.firstWindow, words);
  }

  // The help window's client area, as the model painted it when the page was built, its
  // Cancel button up or held down; shown at the dialog's own whole factor.
  const helpCanvas = document.getElementById('help-screen');
  const [HELP_WIDTH, HELP_HEIGHT] = facts.help;
  let helpScale = 1;
  let helpArt = null;
  function showHelp(down) {
    const helpPixels = new ImageData(HELP_WIDTH, HELP_HEIGHT);
    const helpWords = new Uint32Array(helpPixels.data.buffer);
    unpack(facts.helpPicture.picture, helpWords);
    if (down) unpackArea(facts.helpPicture.cancelDown, facts.helpPicture.cancelArea, helpWords, HELP_WIDTH);
    helpCanvas.width = HELP_WIDTH * helpScale;
    helpCanvas.height = HELP_HEIGHT * helpScale;
    const context = helpCanvas.getContext('2d', {alpha: false});
    if (helpScale === 1) return context.putImageData(helpPixels, 0, 0);
    helpArt ??= Object.assign(document.createElement('canvas'), {width: HELP_WIDTH, height: HELP_HEIGHT});
    helpArt.getContext('2d').putImageData(helpPixels, 0, 0);
    context.imageSmoothingEnabled = false;
    context.drawImage(helpArt, 0, 0, helpCanvas.width, helpCanvas.height);
  }

  // Shows an area of the client area on the screen, each pixel `scale` device pixels wide.
  function show([x, y, w, h]) {
    const context = screenContext();
    if (scale === 1) return context.putImageData(pixels, 0, 0, x, y, w, h);
    artCanvas().getContext('2d').putImageData(pixels, 0, 0, x, y, w, h);
    context.imageSmoothingEnabled = false;
    context.drawImage(art, x, y, w, h, x * scale, y * scale, w * scale, h * scale);
  }

  // What the module has drawn since the screen last showed it, as one box (left, top,
  // right, bottom), shown at the next animation frame: at the fastest level a tick comes
  // more often than the screen's frames, and a canvas written on every tick can bring
  // a browser's compositor down (WebKitGTK's, in long fast play). The pixels hold every
  // tick's drawing, so the frame shows all that changed since the last one. A hidden
  // page has no frames: there each drawing is shown at once.
  let drawn = null;
  function showAtNextFrame([x, y, w, h]) {
    if (document.hidden) return show([x, y, w, h]);
    if (drawn) {
      drawn = [Math.min(drawn[0], x), Math.min(drawn[1], y),
               Math.max(drawn[2], x + w), Math.max(drawn[3], y + h)];
      return;
    }
    drawn = [x, y, x + w, y + h];
    requestAnimationFrame(() => {
      const [left, top, right, bottom] = drawn;
      drawn = null;
      show([left, top, right - left, bottom - top]);
    });
  }

  // The largest whole factor whose client area fits the viewport in device pixels; the
  // client area then stands on whole device pixels, centred. Called again whenever the
  // viewport or the device pixel ratio changes (zoom, another screen).
  // A CSS offset near `device` device pixels that lands on a whole device pixel: the
  // browser keeps lengths in 64ths of a CSS pixel, so the offset is one whose CSS length
  // is a whole number of those, where there is one close by.
  function aligned(device, ratio) {
    const start = Math.max(0, Math.floor(device));
    for (let step = 0; step <= 32; ++step) {
      for (const offset of [start - step, start + step]) {
        const sixtyFourths = offset * 64 / ratio;
        if (offset >= 0 && Math.abs(sixtyFourths - Math.round(sixtyFourths)) < 1e-6)
          return Math.round(sixtyFourths) / 64;
      }
    }
    return start / ratio;
  }

  // The model's rule for the largest whole factor that fits, from its own small module,
  // compiled at once: the first frame is fitted with it. Without WebAssembly no game runs,
  // and the window says so at its own size. A viewport's size in device pixels is whole
  // but for the rounding of the ratio, which the thousandth makes good.
  // A policy that allows no WebAssembly leaves factor 1, and the failure says why.
  function fittingRule() {
    try {
      return new WebAssembly.Instance(new WebAssembly.Module(fromBase64(facts.fitting))).exports.falquin_fitting_factor;
    } catch {
      blocked.push('script-src');
      return () => 1;
    }
  }
  let fittingFactor = null;  // the rule, compiled at its first use
  const fitting = (...sizes) => (fittingFactor ??= typeof WebAssembly === 'object' ? fittingRule() : () => 1)(...sizes);
  const wholePixels = devicePixels => Math.floor(devicePixels + 1e-3);

  // Device pixels per CSS pixel. WebKit keeps devicePixelRatio at the screen's under its
  // page zoom and tells no box's size in device pixels; there the zoom shows only as a
  // viewport narrower in CSS pixels than the window is in the screen's.
  const devicePixelBoxes = typeof ResizeObserverEntry === 'function' &&
    'devicePixelContentBoxSize' in ResizeObserverEntry.prototype;
  function pixelRatio() {
    const ratio = window.devicePixelRatio || 1;
    if (devicePixelBoxes || !window.outerWidth || !window.innerWidth) return ratio;
    const zoom = Math.round(window.outerWidth / window.innerWidth * 100) / 100;
    return zoom === 1 ? ratio : ratio * zoom;
  }

  // The viewport's size in CSS pixels. Before the first frame the root does not scroll,
  // so the window's inner size is the viewport's, and reading it lays out nothing: the
  // root's client size, read then, would lay out the whole page in the middle of its
  // parsing, only for the new unit to undo it. Afterwards the client size, which leaves
  // out scroll bars.
  function viewportSize(startUp) {
    const view = document.documentElement;
    return startUp ? [window.innerWidth, window.innerHeight] : [view.clientWidth, view.clientHeight];
  }

  let ratioQuery = null;
  // At start-up only what the first frame shows: the client area's unit, box and pixels.
  // The hit areas, the dialogs and the listeners follow with the first fit after it.
  function fit(startUp = false) {
    const ratio = pixelRatio();
    const [cssWidth, cssHeight] = viewportSize(startUp === true);
    const viewWidth = cssWidth * ratio;
    const viewHeight = cssHeight * ratio;
    const factor = fitting(WIDTH, HEIGHT, wholePixels(viewWidth), wholePixels(viewHeight));
    document.documentElement.style.setProperty('--u', `${factor / ratio}px`);
    // A quarter of a device pixel more, so that an engine that keeps CSS lengths in
    // 60ths or 64ths of a pixel rounds the area to its whole device pixels, not one short.
    root.style.width = `${(WIDTH * factor + 0.25) / ratio}px`;
    root.style.height = `${(HEIGHT * factor + 0.25) / ratio}px`;
    root.style.left = `${aligned((viewWidth - WIDTH * factor) / 2, ratio)}px`;
    root.style.top = `${aligned((viewHeight - HEIGHT * factor) / 2, ratio)}px`;
    if (factor !== scale) {
      scale = factor;
      root.dataset.scale = factor;
    }
    size(WIDTH * factor, HEIGHT * factor);
    if (startUp === true) return;
    // The dialogs grow with the game as far as the widest of them, the help window,
    // still fits the viewport beside its frame.
    const [helpWidth, helpHeight] = facts.help;
    const boxFactor = Math.min(factor, fitting(helpWidth + 10, helpHeight + 40, wholePixels(viewWidth),
                                               wholePixels(viewHeight)));
    for (const dialog of Object.values(dialogs)) dialog.style.setProperty('--u', `${boxFactor / ratio}px`);
    if (boxFactor !== helpScale) {
      helpScale = boxFactor;
      if (dialogs.help.open) showHelp(false);
    }
    setTargets(factor, ratio);
    // Smaller than the game at factor 1, the viewport scrolls to every part of it.
    document.documentElement.classList.toggle('scrolls', viewWidth < WIDTH || viewHeight < HEIGHT);
    for (const dialog of opened) place(dialog);
    if (ratioQuery) ratioQuery.removeEventListener('change', fit);
    ratioQuery = matchMedia(`(resolution: ${ratio}dppx)`);
    ratioQuery.addEventListener('change', fit);
  }

  // ---- Targets ----
  //
  // Each button takes the pointer over at least TARGET x TARGET CSS pixels however small
  // the game is drawn, its face unchanged: its hit area (its ::after) grows around the
  // face. Where grown areas would meet, the buttons share out the room along that axis:
  // the lanes they stand in (a column of buttons is one lane across) take one after
  // another the length each needs, centred on the lanes' span, so that no two hit areas
  // overlap. Hit areas stand on whole device pixels, which is where browsers tell one
  // box from another, and inside the client area, which clips them.
  const TARGET = 24;
  function hitSpans(axis, need, factor) {
    const places = buttons.map(button => facts.buttons[button.id]);
    const grown = (place, along) => {
      const length = Math.max(need, place[along + 2]);
      return [place[along] + (place[along + 2] - length) / 2, length];
    };
    const overlap = ([a, la], [b, lb]) => a < b + lb && b < a + la;
    const meet = (a, b) => overlap(grown(a, 1 - axis), grown(b, 1 - axis)) && overlap(grown(a, axis), grown(b, axis));
    // Groups of buttons whose grown areas would meet, by union of neighbours.
    const group = places.map((_, i) => i);
    const find = i => group[i] === i ? i : (group[i] = find(group[i]));
    places.forEach((a, i) => places.forEach((b, j) => { if (i < j && meet(a, b)) group[find(i)] = find(j); }));
    const spans = [];
    for (const root of new Set(places.map((_, i) => find(i)))) {
      const members = places.map((_, i) => i).filter(i => find(i) === root);
      const lanes = [...new Set(members.map(i => `${places[i][axis]},${places[i][axis + 2]}`))]
        .map(lane => lane.split(',').map(Number)).sort((a, b) => a[0] - b[0]);
      const start = Math.min(...lanes.map(([at]) => at));
      const end = Math.max(...lanes.map(([at, length]) => at + length));
      const room = lanes.reduce((sum, [, length]) => sum + Math.max(need, length), 0);
      const limit = axis === 0 ? WIDTH : HEIGHT;
      let at = Math.round((start + end - room) / 2 * factor) / factor;
      at = Math.max(0, Math.min(at, limit - room));
      for (const [from, length] of lanes) {
        const hit = Math.max(need, length);
        for (const i of members)
          if (places[i][axis] === from && places[i][axis + 2] === length) spans[i] = [at - from, from + length - at - hit];
        at += hit;
      }
    }
    return spans;  // for each button, how far its hit area reaches out before and after
  }

  function setTargets(factor, ratio) {
    const unit = factor / ratio;
    const need = Math.ceil(TARGET * ratio - 1e-6) / factor;  // whole device pixels
    const across = hitSpans(0, need, factor), down = hitSpans(1, need, factor);
    buttons.forEach((button, i) => {
      button.style.setProperty('--hit-left', `${across[i][0] * unit}px`);
      button.style.setProperty('--hit-right', `${across[i][1] * unit}px`);
      button.style.setProperty('--hit-top', `${down[i][0] * unit}px`);
      button.style.setProperty('--hit-bottom', `${down[i][1] * unit}px`);
    });
  }

  function size(width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    show([0, 0, WIDTH, HEIGHT]);
  }

  // Where the browser tells the canvas's size in device pixels as it paints it, the
  // canvas holds just as many, so that it is painted pixel for pixel: a length the
  // browser cannot keep exactly may lose the last device pixel row or column, which
  // shows only the window's face.
  function watchDevicePixels() {
    if (typeof ResizeObserver === 'function') {
      try {
        new ResizeObserver(([entry]) => {
          const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
          // Only a rounding of the whole factor's size is taken; a box far from it is not
          // the device's (a browser emulating another screen reports its own pixels).
          const near = (got, want) => Math.abs(got - want) <= 1;
          if (box && near(box.inlineSize, WIDTH * scale) && near(box.blockSize, HEIGHT * scale))
            size(box.inlineSize, box.blockSize);
        }).observe(canvas, {box: 'device-pixel-content-box'});
      } catch {
        // Without that box the canvas keeps its whole factor's size.
      }
    }
  }

  // ---- The game's timer ----
  //
  // A message timer: while on it fires every `ms` milliseconds. Each firing is due a whole
  // period after the one before, not after the previous handler ran, so late firings do
  // not add up; starting it, or changing its interval, begins a full new period. While the
  // page is hidden the browser slows the page's own timers to about once a second, so the
  // firings then come from a worker's timer, which keeps its pace.
  const timer = {
    on: false, ms: 0, due: 0, handle: 0, worker: null, workerWaits: false,
    arm() {
      clearTimeout(this.handle);
      this.handle = 0;
      if (this.workerWaits) this.worker.postMessage(0);
      this.workerWaits = false;
      if (!this.on) return;
      const wait = Math.max(0, Math.ceil(this.due - performance.now()));
      if (document.hidden && hiddenTimer()) {
        this.worker.postMessage(wait || 1);
        this.workerWaits = true;
      } else {
        this.handle = setTimeout(() => this.fire(), wait);
      }
    },
    restart() { this.due = performance.now() + this.ms; this.arm(); },
    fire() {
      const now = performance.now();
      if (now < this.due) return this.arm();
      do this.due += this.ms; while (this.due <= now);
      this.arm();
      if (game && !ended) game.falquin_tick();
    },
  };
  // The worker, started the first time the page is hidden while the game runs; null
  // where it cannot start, and the page's own timer goes on however slowly.
  let workerFailed = false;
  function hiddenTimer() {
    if (timer.worker || workerFailed) return timer.worker;
    try {
      timer.worker = new Worker('falquin-timer.js');
      timer.worker.onmessage = () => {
        timer.workerWaits = false;
        if (timer.on) timer.fire();
      };
      timer.worker.onerror = () => {
        timer.worker = null;
        timer.workerWaits = false;
        workerFailed = true;
        timer.arm();
      };
    } catch {
      workerFailed = true;
    }
    return timer.worker;
  }
  function listenToVisibility() {
    document.addEventListener('visibilitychange', () => timer.arm());
  }

  // ---- What the module asks of the page ----
  let memory = null;  // the module's memory, once it runs
  const page = {
    // The module's buffer holds the client area in the same byte order, `width` a row.
    present(buffer, width, height, left, top, w, h) {
      const source = new Uint32Array(memory.buffer, buffer, width * height);
      for (let row = top; row < top + h; ++row)
        words.set(source.subarray(row * width + left, row * width + left + w), row * WIDTH + left);
      showAtNextFrame([left, top, w, h]);
    },
    enable(control, on) {
      const button = buttons[control];
      button.disabled = !on;
      if (!on) button.classList.remove('pressed');
    },
    readout(which, text, length) {
      readouts[which].textContent = new TextDecoder().decode(new Uint8Array(memory.buffer, text, length));
    },
    timerOn(on) {
      if (on === timer.on) return;
      timer.on = on;
      timer.restart();
    },
    timerInterval(ms) {
      if (ms === timer.ms) return;
      timer.ms = ms;
      if (timer.on) timer.restart();
    },
    openHelp() {
      showHelp(false);
      open(dialogs.help);
    },
    openQuestion() { open(dialogs.question); },
    openNotice() { open(dialogs.notice); },
    // A page cannot close its browser tab: the game stops and says so.
    end() {
      ended = true;
      page.timerOn(false);
      document.getElementById('ended').hidden = false;
    },
  };

  // ---- Dialogs ----
  //
  // The dialog opened last is on top and answers every key; the others wait under it.
  function open(dialog) {
    opened.push(dialog);
    dialog.showModal();
    place(dialog);
    focusFirst(dialog);
  }

  // Beside the client area, where the desktop's boxes stand, so that the game stays in
  // sight; over its middle where the viewport has no room beside it. On whole device
  // pixels, like the client area.
  function place(dialog) {
    const ratio = pixelRatio();
    const game = root.getBoundingClientRect();
    const box = dialog.getBoundingClientRect();
    const room = document.documentElement.clientWidth - game.right;
    const unit = scale / ratio;
    const left = room >= box.width + 16 * unit ? game.right + 8 * unit : game.left + (game.width - box.width) / 2;
    const top = room >= box.width + 16 * unit ? game.top + 24 * unit : game.top + (game.height - box.height) / 3;
    // Within the viewport wherever it fits, as after the phone is turned.
    const inside = (at, length, room) => Math.max(0, Math.min(at, room - length));
    const view = document.documentElement;
    dialog.style.left = `${Math.round(inside(left, box.width, view.clientWidth) * ratio) / ratio}px`;
    dialog.style.top = `${Math.round(inside(top, box.height, view.clientHeight) * ratio) / ratio}px`;
  }
  const topmost = () => opened[opened.length - 1] || null;

  function listenToDialogs() {
    for (const dialog of Object.values(dialogs)) {
      // Escape closes a dialog as its cancel answer: the question is then answered No.
      dialog.addEventListener('cancel', event => {
        event.preventDefault();
        if (dialog === topmost()) dialog.close('');
      });
      dialog.addEventListener('close', () => {
        const at = opened.indexOf(dialog);
        if (at >= 0) opened.splice(at, 1);
        const answer = dialog.returnValue;
        dialog.returnValue = '';
        if (dialog === dialogs.help) game.falquin_help_closed();
        else if (dialog === dialogs.question) game.falquin_question_answered(answer === 'yes' ? 1 : 0);
        else game.falquin_notice_closed();
        const below = topmost();
        if (below) focusFirst(below);
        else root.focus({preventScroll: true});
      });
    }
  }

  const focusable = dialog => [...dialog.querySelectorAll('button')].filter(b => !b.disabled);
  function focusFirst(dialog) {
    const first = dialog.querySelector('[data-default]') || focusable(dialog)[0];
    if (first) first.focus();
  }

  // Keys in the topmost dialog: Tab and Shift+Tab go round its buttons and never leave
  // it, Escape cancels it, Enter and Space press its focused button (its first one if the
  // focus is elsewhere), and Alt with a caption's letter presses that button. Every other
  // key is the browser's, as on any page: the game behind hears none of them.
  function dialogKey(event, dialog) {
    const inside = focusable(dialog);
    const at = inside.indexOf(document.activeElement);
    if (isTab(event)) {
      event.preventDefault();
      const step = event.shiftKey ? -1 : 1;
      inside[(at + step + inside.length) % inside.length].focus();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      dialog.close('');
    } else if (event.key === 'Enter' || event.key === ' ') {
      if (at < 0) {
        event.preventDefault();
        focusFirst(dialog);
        document.activeElement.click();
      }
    } else {
      accessKey(event, dialog);
    }
  }

  // ---- Keys ----
  //
  // WebKit names Shift+Tab "Unidentified"; its place still says Tab.
  const isTab = event => event.key === 'Tab' || event.code === 'Tab';

  // The layout's letter for each key's place, where the browser tells it.
  let layoutMap = null;
  function readLayout() {
    navigator.keyboard?.getLayoutMap?.().then(map => { layoutMap = map; }, () => {});
  }
  const latinLetter = text => /^[a-z]$/i.test(text ?? '') ? text.toLowerCase() : null;

  // The letter an access key stands for, as the desktop window takes it: the Latin
  // letter the layout types on the key; where the key types none (Cyrillic, Greek, the
  // characters of a Mac's Option), the layout's letter for that place, else the letter
  // a US keyboard has there.
  function accessLetter(event) {
    return latinLetter(event.key) ?? latinLetter(layoutMap?.get(event.code)) ??
      (/^Key[A-Z]$/.test(event.code) ? event.code.slice(3).toLowerCase() : null);
  }

  // Alt (Option on a Mac) with a caption's underlined letter clicks its button.
  function accessKey(event, scope) {
    if (!event.altKey || event.ctrlKey || event.metaKey || !scope) return false;
    const letter = accessLetter(event);
    const button = letter && scope.querySelector(`button[data-access="${letter}"]`);
    if (!button) return false;
    event.preventDefault();
    if (!button.disabled) button.click();
    return true;
  }

  // The game's keys go to the module; keys with Ctrl, Alt or Meta that are no access key
  // are the browser's (Alt+Left is Back), and so is every key the game does not use.
  // Tab does nothing, as in the desktop window, whose buttons take no focus: the game
  // keeps the keyboard. F6, Ctrl+L or a click leave it as on any page.
  function onKeyDown(event) {
    const dialog = topmost();
    if (dialog) return dialogKey(event, dialog);
    if (isTab(event) && !event.ctrlKey && !event.altKey && !event.metaKey) return event.preventDefault();
    if (!game || ended) return;
    if (accessKey(event, root)) return;
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (game.falquin_key(event.keyCode)) event.preventDefault();
  }
  function listenToKeys() {
    document.addEventListener('keydown', onKeyDown);
    readLayout();

    // The client area keeps the keyboard: it takes the focus at start-up and whenever the
    // focus comes back to the page without a target.
    window.addEventListener('focus', () => {
      if (!topmost() && (document.activeElement === document.body || !document.activeElement))
        root.focus({preventScroll: true});
    });
  }

  // ---- Buttons ----
  function listenToButtons() {
    for (const button of buttons) {
      // A click leaves the keyboard with the client area, as the desktop's buttons never
      // take it; the module draws the button sunken while the pointer holds it.
      const press = down => {
        button.classList.toggle('pressed', down);
        if (game && !ended) game.falquin_press(+button.dataset.control, down ? 1 : 0);
      };
      button.addEventListener('pointerdown', event => {
        event.preventDefault();
        if (!button.disabled) press(true);
      });
      for (const type of ['pointerup', 'pointerleave', 'pointercancel']) {
        button.addEventListener(type, () => {
          if (button.classList.contains('pressed')) press(false);
        });
      }
      button.addEventListener('mousedown', event => event.preventDefault());
      button.addEventListener('click', () => {
        if (game && !ended && !button.disabled) game.falquin_click(+button.dataset.control);
      });
    }
    // The help window's Cancel is drawn sunken while the pointer holds it.
    const cancel = dialogs.help.querySelector('form button');
    const hold = down => {
      cancel.classList.toggle('pressed', down);
      showHelp(down);
    };
    cancel.addEventListener('pointerdown', () => hold(true));
    for (const type of ['pointerup', 'pointerleave', 'pointercancel'])
      cancel.addEventListener(type, () => { if (cancel.classList.contains('pressed')) hold(false); });
  }

  // ---- Touch on the glass ----
  //
  // A tap turns the figure, a swipe left or right moves it a column for every cell's
  // width swiped, a swipe down drops it. Each gesture is handed over as the key it stands
  // for, so the keys' rules apply.
  const KEY = facts.keys;
  const glassArea = facts.areas.glass;
  let touch = null;
  function clientPoint(event) {
    const box = canvas.getBoundingClientRect();
    return [(event.clientX - box.left) * WIDTH / box.width, (event.clientY - box.top) * HEIGHT / box.height];
  }
  const onGlass = ([x, y]) => x >= glassArea[0] && x < glassArea[0] + glassArea[2] &&
    y >= glassArea[1] && y < glassArea[1] + glassArea[3];
  const cellSide = facts.cellSide;
  function listenToTouch() {
    root.addEventListener('pointerdown', event => {
      if (event.pointerType === 'mouse' || event.target.closest('button')) return;
      const point = clientPoint(event);
      if (!onGlass(point)) return;
      touch = {id: event.pointerId, start: point, moved: 0};
    });
    root.addEventListener('pointermove', event => {
      if (!touch || event.pointerId !== touch.id || !game || ended || topmost()) return;
      const columns = Math.trunc((clientPoint(event)[0] - touch.start[0]) / cellSide);
      while (touch.moved !== columns) {
        const step = columns > touch.moved ? 1 : -1;
        game.falquin_key(step > 0 ? KEY.right : KEY.left);
        touch.moved += step;
      }
    });
    root.addEventListener('pointerup', event => {
      if (!touch || event.pointerId !== touch.id) return;
      const [x, y] = clientPoint(event);
      const [dx, dy] = [x - touch.start[0], y - touch.start[1]];
      const gesture = touch;
      touch = null;
      if (!game || ended || topmost()) return;
      if (dy > 3 * cellSide && Math.abs(dx) < dy) game.falquin_key(KEY.drop);
      else if (!gesture.moved && Math.hypot(dx, dy) < cellSide) game.falquin_key(KEY.turn);
    });
    root.addEventListener('pointercancel', () => { touch = null; });
    root.addEventListener('contextmenu', event => event.preventDefault());
  }

  // ---- Start-up ----
  //
  // Why the module did not run, and what a player or whoever serves the page can do.
  class Failure {
    constructor(cause, detail) {
      this.cause = cause;
      this.detail = detail;
    }
  }
  const SERVE = 'Serve this folder over http and open it from there, for instance with ' +
    'python3 -m http.server -b 127.0.0.1 8000 in the folder, then http://127.0.0.1:8000/.';
  function failureText(failure) {
    if (blocked.length)
      return `the server's Content-Security-Policy blocks what the page needs (${[...new Set(blocked)].join(', ')}). ` +
        'Allow what the page\'s own policy allows: its script, connect-src \'self\' and \'wasm-unsafe-eval\'.';
    switch (failure.cause) {
      case 'file': return `the page was opened from a file. ${SERVE}`;
      case 'no-wasm': return 'this browser runs no WebAssembly. Open the page in a browser that does, ' +
        'or allow WebAssembly in this one.';
      case 'status': return `its module falquin.wasm did not load: the server answered ${failure.detail}. ` +
        'Put falquin.wasm beside the page on the server, from the same build.';
      case 'network': return 'its module falquin.wasm could not be fetched. Check the connection and reload the page.';
      default: return 'its module falquin.wasm is broken or does not fit this page. ' +
        'Copy all of the site\'s files again from one build, and reload the page.';
    }
  }

  function fail(failure) {
    const message = document.getElementById('failed');
    message.textContent = `The game could not start: ${failureText(failure)}`;
    message.hidden = false;
    loaded();
    for (const button of buttons) button.disabled = true;
    for (const {area, picture} of facts.disabledButtons) {
      unpackArea(picture, area, words, WIDTH);
      show(area);
    }
    ended = true;
  }

  // The buttons show disabled until the module runs, as the page comes; a load that
  // takes longer than a moment is said.
  const LOADING_SAID_AFTER = 500;
  let loadingTimer = 0;
  function loading() {
    loadingTimer = setTimeout(() => { document.getElementById('loading').hidden = false; }, LOADING_SAID_AFTER);
  }
  function loaded() {
    clearTimeout(loadingTimer);
    document.getElementById('loading').hidden = true;
  }

  // The module's imports: the page's operations, with the module's flags as booleans,
  // and the clock, which the game reads only when it is given no seed.
  const imports = {
    page: {
      ...page,
      enable: (control, on) => page.enable(control, !!on),
      timerOn: on => page.timerOn(!!on),
    },
    wasi_snapshot_preview1: {
      clock_time_get(clock, precision, at) {
        new DataView(memory.buffer).setBigUint64(at, BigInt(Date.now()) * 1000000n, true);
        return 0;
      },
      proc_exit(status) { throw new Error(`the module stopped with status ${status}`); },
    },
  };

  function startModule() {
    if (typeof WebAssembly !== 'object') return fail(new Failure('no-wasm'));
    const moduleBytes = requestModule();
    if (!moduleBytes) return fail(new Failure('file'));
    loading();
    return moduleBytes.then(bytes => WebAssembly.instantiate(bytes, imports)).then(({instance}) => {
      memory = instance.exports.memory;
      instance.exports._initialize();
      game = instance.exports;
      loaded();
      game.falquin_start(Date.now() >>> 0);
      keepFiles();
    }).catch(failure => {
      // A policy's report comes a task after the refusal; some engines say it only in
      // the error.
      if (/security policy|wasm-unsafe-eval/i.test(failure?.message)) blocked.push('script-src');
      setTimeout(() => fail(failure instanceof Failure ? failure : new Failure('module')));
    });
  }

  // Where the browser keeps sites' files, the page's are kept (falquin-sw.js), so that
  // it opens and plays again with the network off and can be installed as an app.
  function keepFiles() {
    if (!('serviceWorker' in navigator) || !isSecureContext) return;
    navigator.serviceWorker.register('falquin-sw.js').catch(() => {});
  }

  // The first frame needs only the client area: its picture and its fit to the viewport
  // (the style brings the fonts). That is drawn in the first animation frame's callbacks,
  // which the browser runs right before it lays out and paints that frame, so that the
  // page's parsing ends at once and no frame shows the page without it. The rest follows
  // once the frame is on its way: the listeners, the timer's worker, the focus and the
  // module. A hidden page has no frames: there all of it follows at once.
  function firstFrame() {
    paintWindow();
    fit(true);
  }
  function afterFirstFrame() {
    window.addEventListener('resize', fit);
    fit();  // the viewport may have changed before the page listened
    watchDevicePixels();
    listenToVisibility();
    listenToDialogs();
    listenToKeys();
    listenToButtons();
    listenToTouch();
    root.focus({preventScroll: true});
    startModule();
  }
  // The frame is on its way once the page is parsed (until then a browser may hold its
  // first paint back) and a frame has begun since.
  function whenFrameSent(then) {
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', () => whenFrameSent(then), {once: true});
    } else {
      requestAnimationFrame(() => setTimeout(then));
    }
  }
  if (document.hidden) {
    firstFrame();
    setTimeout(afterFirstFrame);
  } else {
    requestAnimationFrame(() => {
      firstFrame();
      whenFrameSent(afterFirstFrame);
    });
  }
})();
