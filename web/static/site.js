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

// The mail merge page: the chosen merge field goes into the text where the cursor stands.
document.addEventListener('DOMContentLoaded', () => {
  const insert = document.getElementById('insertField');
  const fields = document.getElementById('mergeField');
  const body = document.getElementById('body');
  if (!insert || !fields || !body) return;
  insert.addEventListener('click', () => {
    const field = fields.value;
    if (!field) return;
    const start = body.selectionStart;
    body.setRangeText(field, start, body.selectionEnd, 'end');
    body.focus();
  });
});
