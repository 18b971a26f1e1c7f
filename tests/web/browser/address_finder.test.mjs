// The address finder on the address form: what a look-up leaves in the form is exactly the found
// address, and the display name saved with it describes that address.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { checkPage, startSite } from './harness.mjs';

let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

async function lookUp(page, houseNumber, postcode) {
  await page.fill('#Add1', houseNumber);
  await page.fill('#PostCode', postcode);
  await page.click('#PafButton');
  await page.waitForFunction((number) => document.querySelector('#Add1').value.startsWith(number + ' '),
                             houseNumber);
}

const fields = (page) => page.$$eval(['#Add1', '#Add2', '#Add3', '#Town', '#County', '#PostCode'].join(','),
                                     (inputs) => inputs.map((input) => input.value));

// The saved address's row on the person's page: its name and its address text.
async function currentAddress(page) {
  return page.$eval('section.addresses table.list tbody tr', (row) => ({
    name: row.cells[1].textContent,
    address: row.cells[2].textContent,
  }));
}

test('a second look-up replaces every field of the first and the saved name follows it', async () => {
  const { page, url } = site;
  await page.goto(url + '/people/1/address?link=2002');
  assert.match(await page.inputValue('#DisplayName'), /^14 Larkspur Close/);

  await lookUp(page, '9', 'yo1 7ql');
  // York has no second address line: Headingley, which Leeds had, must not stay behind.
  assert.deepEqual(await fields(page), ['9 Saint Marys Walk', '', '', 'York', 'North Yorkshire', 'YO1 7QL']);
  assert.equal(await page.inputValue('#DisplayName'), '');

  await lookUp(page, '16', 'ls6 3qt');
  assert.deepEqual(await fields(page),
                   ['16 Larkspur Close', 'Headingley', '', 'Leeds', 'West Yorkshire', 'LS6 3QT']);
  assert.equal(await page.inputValue('#DisplayName'), '');

  await page.click('button:has-text("Save address")');
  await page.waitForURL(/\/people\/1$/);
  const saved = await currentAddress(page);
  assert.match(saved.address, /16 Larkspur Close, Headingley, Leeds/);
  assert.match(saved.name, /^16 Larkspur Close/);
  assert.doesNotMatch(saved.name, /14|York/);
});

test('a display name typed after a look-up is kept through the next look-up and saved', async () => {
  const { page, url } = site;
  await page.goto(url + '/people/3/address');
  await lookUp(page, '7', 'YO1 7QL');
  await page.fill('#DisplayName', 'Term-time lodgings');
  await lookUp(page, '11', 'YO1 7QL');
  assert.equal(await page.inputValue('#DisplayName'), 'Term-time lodgings');
  await page.click('button:has-text("Save address")');
  await page.waitForURL(/\/people\/3$/);
  const saved = await currentAddress(page);
  assert.equal(saved.name.trim(), 'Term-time lodgings');
  assert.match(saved.address, /11 Saint Marys Walk, York/);
});

test('a house number the postcode lacks offers its addresses, and the one chosen fills the form', async () => {
  const { page, url } = site;
  await page.goto(url + '/people/2/address');
  await page.fill('#Add2', 'Headingley');
  await page.fill('#Add1', 'Flat 9');
  await page.fill('#PostCode', 'CF11 9HB');
  await page.click('#PafButton');
  const choices = page.locator('.paf-results button');
  await choices.first().waitFor();
  assert.equal(await choices.count(), 3);
  await checkPage(page, 'address-finder-choices');
  await choices.filter({ hasText: 'Flat 2' }).click();
  assert.deepEqual(await fields(page),
                   ['Flat 2', '41 Cathedral Road', 'Pontcanna', 'Cardiff', '', 'CF11 9HB']);
  assert.equal(await page.inputValue('#DisplayName'), '');
  assert.equal(await page.isHidden('.paf-results'), true);
});
