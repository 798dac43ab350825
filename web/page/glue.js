'use strict';
// The page's side of the game: it hands keys, clicks, timer ticks and the answers of the
// dialogs to the module, and does what the module asks of the page (Module.page below).
// No rule of the game or of the window lives here.
(() => {
  const root = document.getElementById('falquin');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const buttons = [...root.querySelectorAll('button[data-control]')];
  const readouts = [document.getElementById('Label3'), document.getElementById('Label4')];
  const dialogs = {
    help: document.getElementById('help'),
    question: document.getElementById('question'),
    notice: document.getElementById('notice'),
  };
  let game = null;
  let ended = false;

  // A message timer: while on it fires every `ms` milliseconds. Each firing is due a whole
  // period after the one before, not after the previous handler ran, so late firings do
  // not add up; starting it, or changing its interval, begins a full new period.
  const timer = {
    on: false, ms: 0, due: 0, handle: 0,
    arm() {
      clearTimeout(this.handle);
      const wait = Math.ceil(this.due - performance.now());
      this.handle = this.on ? setTimeout(() => this.fire(), Math.max(0, wait)) : 0;
    },
    restart() { this.due = performance.now() + this.ms; this.arm(); },
    fire() {
      const now = performance.now();
      do this.due += this.ms; while (this.due <= now);
      this.arm();
      game._falquin_tick();
    },
  };

  const page = {
    present(heap, pixels, width, height, left, top, w, h) {
      const view = new Uint8ClampedArray(heap.buffer, pixels, width * height * 4);
      context.putImageData(new ImageData(view, width, height), 0, 0, left, top, w, h);
    },
    enable(control, on) { buttons.find(b => +b.dataset.control === control).disabled = !on; },
    readout(which, text) { readouts[which].textContent = text; },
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
    openHelp() { dialogs.help.showModal(); },
    openQuestion() { dialogs.question.showModal(); },
    openNotice() { dialogs.notice.showModal(); },
    // A page cannot close its browser tab: the game stops and says so.
    end() {
      ended = true;
      page.timerOn(false);
      for (const button of buttons) button.disabled = true;
      document.getElementById('ended').hidden = false;
    },
  };

  // Alt and a caption's underlined letter click its button, in the open dialog if there
  // is one, else in the game.
  function accessKey(event, dialog) {
    if (!event.altKey || event.ctrlKey || event.metaKey) return false;
    const scope = dialog || (ended ? null : root);
    const button = scope && scope.querySelector(`button[data-access="${event.key.toLowerCase()}"]`);
    if (!button) return false;
    event.preventDefault();
    if (!button.disabled) button.click();
    return true;
  }

  // While a dialog is open the game takes no keys.
  function onKeyDown(event) {
    if (!game) return;
    const dialog = document.querySelector('dialog[open]');
    if (accessKey(event, dialog) || dialog || ended) return;
    if (game._falquin_key(event.keyCode)) event.preventDefault();
  }

  document.addEventListener('keydown', onKeyDown);
  for (const button of buttons) {
    // A click leaves the keyboard with the page, as the desktop's buttons never take it.
    button.addEventListener('mousedown', event => event.preventDefault());
    button.addEventListener('click', () => {
      if (game && !ended) game._falquin_click(+button.dataset.control);
    });
  }
  dialogs.help.addEventListener('close', () => game._falquin_help_closed());
  dialogs.question.addEventListener('close', () => {
    game._falquin_question_answered(dialogs.question.returnValue === 'yes' ? 1 : 0);
    dialogs.question.returnValue = '';
  });
  dialogs.notice.addEventListener('close', () => game._falquin_notice_closed());

  Falquin({page}).then(module => {
    game = module;
    game._falquin_start(Date.now() >>> 0);
  });
})();
