// The address finder that the address form's markup calls: the house number typed into address
// line 1 and the postcode find the address in the site's postcode table, which fills the form.
'use strict';

// The form that holds the address fields whose names start with the prefix (the first such form
// when `within` does not name one).
function getFormName(prefix, within) {
  if (within && within.elements[prefix + 'Postcode']) return within;
  for (const form of document.forms) {
    if (form.elements[prefix + 'Postcode']) return form;
  }
  return null;
}

// Remembers the prefix of the form's fields and makes room for the list of addresses found.
function prepareAddressForPaf(prefix, form) {
  if (!form || form.pafResults) return;
  form.pafPrefix = prefix || '';
  const results = document.createElement('div');
  results.className = 'paf-results';
  results.hidden = true;
  results.setAttribute('role', 'region');
  results.setAttribute('aria-label', 'Addresses found');
  const button = form.elements.PafButton;
  const row = button ? button.closest('tr') : null;
  if (row) {
    const cell = document.createElement('td');
    cell.colSpan = 3;
    cell.appendChild(results);
    const holder = document.createElement('tr');
    holder.appendChild(cell);
    row.after(holder);
  } else {
    form.prepend(results);
  }
  form.pafResults = results;
  // A display name the person types on this page is theirs and outlives a look-up; any other
  // (the stored one, generated from the old first line) would name the old address.
  const displayName = pafField(form, 'DisplayName');
  if (displayName) displayName.addEventListener('input', () => { form.pafNameTyped = true; });
}

function pafField(form, name) {
  return form.elements[(form.pafPrefix || '') + name];
}

// Fills the form with the found address: every address field is replaced, and one the found
// address does not have is emptied, so that nothing of the previous address stays behind. The
// display name is emptied too, so that the library generates it from the new first line, unless
// the person typed one.
function pafFill(form, address) {
  const street = [address.number, address.address1].filter(Boolean).join(' ');
  const lines = [address.name, street, address.address2, address.address3].filter(Boolean);
  const set = (name, value) => {
    const field = pafField(form, name);
    if (field) field.value = value || '';
  };
  set('Add1', lines[0]);
  set('Add2', lines[1]);
  set('Add3', lines.slice(2).join(', '));
  set('Town', address.town);
  set('County', address.county);
  set('Postcode', address.postcode);
  if (!form.pafNameTyped) set('DisplayName', '');
  form.pafResults.hidden = true;
}

function pafShow(form, text, addresses) {
  const results = form.pafResults;
  results.replaceChildren();
  const note = document.createElement('p');
  note.className = 'paf-note';
  note.textContent = text;
  results.appendChild(note);
  const list = document.createElement('ul');
  for (const address of addresses) {
    const item = document.createElement('li');
    const choose = document.createElement('button');
    choose.type = 'button';
    choose.textContent = [address.name, [address.number, address.address1].filter(Boolean).join(' '),
      address.address2, address.town, address.postcode].filter(Boolean).join(', ');
    choose.addEventListener('click', () => pafFill(form, address));
    item.appendChild(choose);
    list.appendChild(item);
  }
  results.appendChild(list);
  results.hidden = false;
}

// Looks the postcode up and fills the form when the house number picks one address; otherwise
// offers the addresses of the postcode to choose from.
async function openPafWindow(button) {
  const form = getFormName('', button.form);
  prepareAddressForPaf('', form);
  const postcode = (pafField(form, 'Postcode') || {}).value || '';
  if (!postcode.trim()) {
    pafShow(form, 'Enter a postcode first.', []);
    return;
  }
  let found;
  try {
    const response = await fetch('/postcodes?postcode=' + encodeURIComponent(postcode),
                                 {credentials: 'same-origin'});
    if (!response.ok) throw new Error(String(response.status));
    found = (await response.json()).addresses;
  } catch (failure) {
    pafShow(form, 'The address finder is not available just now.', []);
    return;
  }
  const typed = ((pafField(form, 'Add1') || {}).value || '').trim().split(/\s+/)[0].toLowerCase();
  const matching = found.filter((a) => typed && (a.number.toLowerCase() === typed ||
                                                 a.name.toLowerCase().startsWith(typed)));
  if (matching.length === 1) {
    pafFill(form, matching[0]);
  } else if (found.length === 0) {
    pafShow(form, 'No address is known for ' + postcode + '.', []);
  } else {
    pafShow(form, 'Choose the address:', matching.length > 1 ? matching : found);
  }
}
