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

// The navigation marks the section the page belongs to ("/people/5" is of "/people").
document.addEventListener('DOMContentLoaded', () => {
  const path = window.location.pathname;
  for (const link of document.querySelectorAll('header nav a')) {
    const section = link.getAttribute('href');
    if (path === section || path.startsWith(section + '/')) link.setAttribute('aria-current', 'page');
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

// The library's form fragments put each field's caption in a table cell of its own, with no
// <label>, and their markup is fixed (page scripts and stored pages depend on it). So the caption
// cell is tied to its control here, which gives every control an accessible name: the nearest
// cell before the control's own cell in its row that holds text and no control; for a control in
// a nested table (a telephone number's boxes) the outer row's caption when its own row has none.
const controlSelector = 'input:not([type=hidden]):not([type=button]):not([type=submit]), select, textarea';

function cellText(cell) {
  return cell.textContent.replace(/\u00a0/g, ' ').trim();
}

function captionCell(control) {
  for (let cell = control.closest('td'); cell; cell = cell.parentElement.closest('td')) {
    for (let before = cell.previousElementSibling; before; before = before.previousElementSibling) {
      if (before.querySelector(controlSelector)) continue;
      const text = cellText(before);
      if (text && text !== '*') return before;
    }
  }
  return null;
}

// The text right after a radio button or tick box ("Male", "Female"), which names the choice.
function choiceText(control) {
  const next = control.nextSibling;
  return next && next.nodeType === Node.TEXT_NODE ? next.textContent.replace(/\u00a0/g, ' ').trim() : '';
}

let captionCount = 0;

function nameLibraryControls(root) {
  for (const control of root.querySelectorAll('table ' + controlSelector.split(', ').join(', table '))) {
    if (control.labels.length || control.hasAttribute('aria-label') ||
        control.hasAttribute('aria-labelledby')) {
      continue;
    }
    const caption = captionCell(control);
    if (!caption) continue;
    if (control.type === 'radio' || control.type === 'checkbox') {
      const choice = choiceText(control);
      control.setAttribute('aria-label', cellText(caption).replace(/:$/, '') + (choice ? ': ' + choice : ''));
      continue;
    }
    if (!caption.id) caption.id = 'caption-' + ++captionCount;
    control.setAttribute('aria-labelledby', caption.id);
  }
}

// The lock and the mandatory star of the library's rows: the padlock says what it means to a
// screen reader, a starred row's control is marked as required, and a legend under the form
// explains both pictures once.
function explainMarkers(root) {
  for (const image of root.querySelectorAll('img[src$="padlock.gif"]')) {
    image.alt = 'Locked';
  }
  for (const image of root.querySelectorAll('img[src$="tickbox_on.gif"]')) {
    image.alt = 'Yes';
  }
  for (const table of root.querySelectorAll('table')) {
    if (table.parentElement.closest('table')) continue;
    let locked = false;
    let starred = false;
    for (const row of table.rows) {
      const first = row.cells[0];
      if (!first) continue;
      if (first.querySelector('img[src$="padlock.gif"]')) locked = true;
      if (cellText(first) === '*') {
        starred = true;
        first.classList.add('mandatory');
        for (const control of row.querySelectorAll(controlSelector)) {
          control.setAttribute('aria-required', 'true');
        }
      }
    }
    if (!locked && !starred) continue;
    const legend = document.createElement('p');
    legend.className = 'form-legend';
    if (locked) {
      const item = document.createElement('span');
      const padlock = document.createElement('img');
      padlock.src = '/custom/padlock.gif';
      padlock.alt = '';
      item.append(padlock, 'Locked: the stored value is kept');
      legend.append(item);
    }
    if (starred) {
      const item = document.createElement('span');
      const star = document.createElement('span');
      star.className = 'star';
      star.setAttribute('aria-hidden', 'true');
      star.textContent = '*';
      item.append(star, 'Must be filled in');
      legend.append(item);
    }
    table.after(legend);
  }
}

// On a phone the site's lists stack one row under the other; each value then shows its column's
// name, taken from the list's header row.
function labelListCells(root) {
  for (const table of root.querySelectorAll('table.list')) {
    const names = Array.from(table.querySelectorAll('thead th'), (th) => th.textContent.trim());
    for (const row of table.tBodies[0] ? table.tBodies[0].rows : []) {
      Array.from(row.cells).forEach((cell, index) => {
        if (names[index]) cell.dataset.label = names[index];
      });
    }
  }
}

document.addEventListener('DOMContentLoaded', () => {
  const main = document.querySelector('main') || document.body;
  nameLibraryControls(main);
  explainMarkers(main);
  labelListCells(main);
});

// A message beside a field describes that field's control, found in the message's own form by
// the id the message names ("error-DOB"). Where several forms on a page each hold a library box of
// the same id (every e-mail box is "Email"), the form itself carries the message's name as its id
// and names its box in data-box; the summary's link then leads to the form, and from there the
// focus goes on to the box.
function formControl(form, field) {
  if (form.id === field && form.dataset.box) return form.elements.namedItem(form.dataset.box);
  return form.querySelector('#' + CSS.escape(field));
}

function tieMessagesToControls(root) {
  for (const message of root.querySelectorAll('form .field-error[id^="error-"]')) {
    const control = formControl(message.closest('form'), message.id.slice('error-'.length));
    if (!control || !control.setAttribute) continue;
    const described = (control.getAttribute('aria-describedby') || '').split(' ').filter(Boolean);
    if (!described.includes(message.id)) described.push(message.id);
    control.setAttribute('aria-describedby', described.join(' '));
    control.setAttribute('aria-invalid', 'true');
  }
  for (const link of root.querySelectorAll('.error-summary a[href^="#"]')) {
    const target = document.getElementById(decodeURIComponent(link.hash.slice(1)));
    if (!target || target.tagName !== 'FORM' || !target.dataset.box) continue;
    link.addEventListener('click', (event) => {
      const control = formControl(target, target.id);
      if (!control || !control.focus) return;
      event.preventDefault();
      history.replaceState(null, '', link.hash);
      control.scrollIntoView({ block: 'center' });
      control.focus();
    });
  }
}

// A refused form whose library boxes cannot be given a value carries what was typed in unnamed
// hidden inputs (data-typed names the box); each goes back into its box so nothing is lost.
function restoreTypedValues(root) {
  for (const kept of root.querySelectorAll('form input[data-typed]')) {
    const box = kept.form.elements.namedItem(kept.dataset.typed);
    if (box && 'value' in box && box !== kept) box.value = kept.value;
  }
}

// A box whose list names data-choices asks that address for the matches of what is typed, a moment
// after the typing stops, so that a page never carries the whole membership.
function followChoices(root) {
  for (const box of root.querySelectorAll('input[list][data-choices]')) {
    const list = document.getElementById(box.getAttribute('list'));
    if (!list) continue;
    let timer = 0;
    let asked = '';
    box.addEventListener('input', () => {
      clearTimeout(timer);
      timer = setTimeout(async () => {
        const typed = box.value.trim();
        if (typed.length < 2 || typed === asked) return;
        asked = typed;
        try {
          const answer = await fetch(box.dataset.choices + '?q=' + encodeURIComponent(typed));
          if (!answer.ok || typed !== box.value.trim()) return;
          const { people } = await answer.json();
          list.replaceChildren(...people.map((text) => Object.assign(document.createElement('option'), { value: text })));
        } catch {
          // Without an answer the list stays as it was; the form still finds a typed name.
        }
      }, 200);
    });
  }
}

document.addEventListener('DOMContentLoaded', () => {
  const root = document.querySelector('main') || document.body;
  followChoices(root);
  restoreTypedValues(root);
  tieMessagesToControls(root);
});
