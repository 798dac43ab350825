'use strict';
// The game's timer while the page is hidden: a worker's timers keep their pace where the
// browser slows the page's own. Each message is a wait in milliseconds (0 cancels);
// the worker answers when it is over.
let handle = 0;
onmessage = ({data}) => {
  clearTimeout(handle);
  handle = data > 0 ? setTimeout(() => postMessage(0), data) : 0;
};
