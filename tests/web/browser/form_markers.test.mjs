// The star and the lock of the library's rows: the quick capture stars only what it needs and the
// site asks for exactly that; the legend under a form says what a star and a lock mean, wherever
// one is shown, and only there.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { checkPage, startSite, submit } from './harness.mjs';

let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

// The ids of the controls in the starred rows of the first form table under `scope`.
function starredControls(page, scope) {
  return page.locator(scope + ' table.form').first().evaluate((table) =>
    Array.from(table.rows)
        .filter((row) => row.cells[0] && row.cells[0].textContent.trim() === '*')
        .flatMap((row) => Array.from(row.querySelectorAll('input:not([type=hidden]), select'), (c) => c.id)));
}

test('the quick capture stars title, forenames and surname, and a missing one keeps the form', async () => {
  const { page, url } = site;
  await page.goto(url + '/people/new');
  const details = 'form.new-person section.card:has(h2:text-is("Personal details"))';
  assert.deepEqual(await starredControls(page, details), ['Title', 'Forename', 'Surname']);

  await page.fill('#Forename', 'Priya');
  await page.fill('#Surname', 'Raman');
  const refused = await submit(page, page.getByRole('button', { name: 'Create the person' }));
  assert.equal(refused.status(), 422);
  // The message stands beside the personal details and in the summary, whose link leads to the box.
  assert.equal(await page.textContent('#error-Title'), 'The title is a mandatory field.');
  assert.equal(await page.getAttribute('#Title', 'aria-invalid'), 'true');
  assert.equal(await page.getAttribute('.error-summary a', 'href'), '#Title');
  assert.equal(await page.inputValue('#Forename'), 'Priya');
  assert.equal(await page.inputValue('#Surname'), 'Raman');
  await checkPage(page, 'new-person-quick-error');

  await page.fill('#Title', 'Dr');
  await submit(page, page.getByRole('button', { name: 'Create the person' }));
  assert.match(new URL(page.url()).pathname, /^\/people\/\d+$/);
  assert.match(await page.textContent('.flash'), /The person is created\./);
});

test('the legend says what the star means under a form that shows one, and nowhere else', async () => {
  const { page, url } = site;
  await page.goto(url + '/people/new');
  const legends = page.locator('form.new-person table.form + p.form-legend');
  // One under the personal details, one under the address.
  assert.equal(await legends.count(), 2);
  assert.equal(await legends.first().textContent(), '*Must be filled in');
  assert.equal(await legends.first().locator('.star').getAttribute('aria-hidden'), 'true');
  assert.equal(await page.locator('.form-legend img').count(), 0, 'no lock is shown, so none is explained');
  // The starred boxes are marked as required for a screen reader.
  assert.equal(await page.getAttribute('#Surname', 'aria-required'), 'true');

  for (const path of ['/people', '/reports/1']) {
    await page.goto(url + path);
    assert.equal(await page.locator('.form-legend').count(), 0, path);
  }
});

test('a locked row gets the lock explained beside the star, the padlock named', async () => {
  const { page, url } = site;
  // The office's pages lock nothing, so a member's page is stood in for by rows written as the
  // library writes a locked and a required field, explained by the site's own script.
  await page.goto(url + '/people/1');
  const legend = await page.evaluate(() => {
    const holder = document.createElement('div');
    holder.innerHTML =
        '<table><tr><td><img src="../custom/padlock.gif" border=0 title="Read Only"></td>' +
        '<td>Surname:</td><td><input type="text" id="lockedSurname" value="Whitfield" readonly></td></tr>' +
        '<tr><td>*</td><td>Town:</td><td><input type="text" id="starredTown"></td></tr></table>';
    document.querySelector('main').append(holder);
    explainMarkers(holder);
    const paragraph = holder.querySelector('table + p.form-legend');
    return paragraph && {
      text: paragraph.textContent,
      padlockAlt: holder.querySelector('td img').alt,
      legendPadlock: paragraph.querySelector('img').getAttribute('src'),
      townRequired: document.getElementById('starredTown').getAttribute('aria-required'),
      surnameRequired: document.getElementById('lockedSurname').getAttribute('aria-required'),
    };
  });
  assert.deepEqual(legend, {
    text: 'Locked: the stored value is kept*Must be filled in',
    padlockAlt: 'Locked',
    legendPadlock: '/custom/padlock.gif',
    townRequired: 'true',
    surnameRequired: null,
  });
  const padlock = await page.locator('p.form-legend img').evaluate(async (image) => {
    await image.decode();
    return image.naturalWidth;
  });
  assert.ok(padlock > 0, 'the legend\'s padlock loads');
});
