// The site's own script. Pages allow no inline script, so the behaviour the library's markup asks
// for inline (the address finder's button and its set-up script) is attached here instead.
'use strict';

document.addEventListener('DOMContentLoaded', () => {
  if (typeof openPafWindow === 'function') {
    for (const button of document.querySelectorAll('input[name="PafButton"]')) {
      button.addEventListener('click', () => openPafWindow(button));
      prepareAddressForPaf('', getFormName('', button.form));
    }
  }
});
