// Every main page of the site, at desktop and phone width: a screenshot of each, no sideways
// scrolling on a 390 px phone, and no serious or critical axe-core violation.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { atViewport, checkPage, desktop, phone, startSite } from './harness.mjs';

let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

const pages = [
  ['home', '/'],
  ['people', '/people'],
  ['people-search', '/people?q=whitfield'],
  ['person', '/people/1'],
  ['new-person', '/people/new'],
  ['address-form', '/people/1/address?link=2002'],
  ['organisations', '/organisations'],
  ['organisation', '/organisations/501'],
  ['new-organisation', '/organisations/new'],
  ['contact', '/contacts/701'],
  ['duplicates', '/duplicates'],
  ['mailmerge', '/mailmerge?group=1'],
  ['reports', '/reports'],
  ['report', '/reports/1'],
  ['report-parameters', '/reports/1/pages/2'],
  ['tools', '/tools'],
  ['settings', '/settings'],
];

for (const [name, path] of pages) {
  test(`the ${name} page at desktop and phone width`, async () => {
    const response = await site.page.goto(site.url + path);
    assert.equal(response.status(), 200, path);
    await checkPage(site.page, name);
  });
}

test('the report page a render link opens', async () => {
  const { page } = site;
  await page.goto(site.url + '/reports/1/pages/2/link');
  await page.click('#renderLink');
  await page.waitForURL(/\/reports\/render\?/);
  await checkPage(page, 'report-page');
});

test('the Search button stays on screen on a phone', async () => {
  const { page } = site;
  await page.goto(site.url + '/people');
  await atViewport(page, phone, async () => {
    const box = await page.locator('form.search button').boundingBox();
    assert.ok(box && box.x >= 0 && box.x + box.width <= phone.width, JSON.stringify(box));
  });
});

test('the home page links every section of the navigation, and the site icon loads', async () => {
  const { page } = site;
  await page.goto(site.url + '/');
  const sections = await page.$$eval('header nav a', (links) => links.map((a) => a.getAttribute('href')));
  const tiles = await page.$$eval('main a', (links) => links.map((a) => a.getAttribute('href')));
  assert.ok(sections.length >= 7);
  assert.deepEqual(sections.filter((href) => !tiles.includes(href)), []);
  const icon = await page.evaluate(async () => {
    const image = new Image();
    image.src = document.querySelector('link[rel=icon]').href;
    await image.decode();
    return [image.naturalWidth, image.naturalHeight];
  });
  assert.deepEqual(icon, [16, 16]);
});

test('on a phone the mail merge lists every recipient without a box that scrolls inside the page', async () => {
  const { page } = site;
  await page.goto(site.url + '/mailmerge?group=1');
  await atViewport(page, phone, async () => {
    const list = await page.$eval('#recipients ul.choices', (ul) => [ul.scrollHeight, ul.clientHeight]);
    assert.ok(list[0] <= list[1], JSON.stringify(list));
  });
});

test('the navigation marks the section of the page shown, and only it', async () => {
  const { page } = site;
  for (const [path, section] of [['/people/1', '/people'], ['/organisations/new', '/organisations'],
                                 ['/reports/1/pages/2', '/reports'], ['/', null]]) {
    await page.goto(site.url + path);
    const current = await page.$$eval('header nav a[aria-current=page]', (links) => links.map((a) => a.getAttribute('href')));
    assert.deepEqual(current, section ? [section] : [], path);
  }
});

// The library's fragments have no <label>s: the site's script names each control after its
// caption cell, the choice after its text, and marks the starred rows as required.
test('the fragments\' controls are named by their captions, and the lock and star are explained', async () => {
  const { page } = site;
  await page.goto(site.url + '/people/1');
  const names = [
    ['textbox', 'Surname:', 'Surname'],
    ['textbox', 'Honours:', 'Honours'],
    ['textbox', 'Ext:', 'TelephoneExt5001'],
    ['combobox', 'Telephone Type', 'TelType'],
  ];
  for (const [role, name, id] of names) {
    const ids = await page.getByRole(role, { name, exact: true }).evaluateAll((found) => found.map((e) => e.id));
    assert.equal(ids[0], id, `${role} "${name}": ${ids}`);
  }
  // The office's page locks no personal detail and no e-mail address, so that a stored value can
  // be corrected; the main address's tick picture says what it means.
  assert.match(await page.textContent('section.details-card .form-legend'), /Must be filled in/);
  assert.equal(await page.locator('img[src$="padlock.gif"]').count(), 0);
  assert.equal(await page.getAttribute('form.email img[src$="tickbox_on.gif"]', 'alt'), 'Yes');

  await page.goto(site.url + '/people/1/address?link=2002');
  const required = await page.$$eval('[aria-required="true"]', (found) => found.map((e) => e.id));
  assert.deepEqual(required.sort(), ['Add1', 'LocType', 'PostCode', 'Town']);
  assert.match(await page.textContent('.form-legend'), /Must be filled in/);

  await page.goto(site.url + '/people/new?form=details');
  assert.equal(await page.getByRole('radio', { name: 'Gender: Female' }).getAttribute('value'), 'F');
});

test('the keyboard reaches the page first and shows where it is', async () => {
  const { page } = site;
  await page.goto(site.url + '/people');
  await page.keyboard.press('Tab');
  const skip = await page.evaluate(() => {
    const focused = document.activeElement;
    const style = getComputedStyle(focused);
    return { text: focused.textContent, outline: style.outlineStyle, top: focused.getBoundingClientRect().top };
  });
  assert.equal(skip.text, 'Skip to the page');
  assert.notEqual(skip.outline, 'none');
  assert.ok(skip.top >= 0, 'the skip link shows when it has the focus');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.closest('main') !== null), true);
  const ring = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
  assert.notEqual(ring, 'none');
});

test('every field of a person page and of the new-record forms stays inside its card', async () => {
  const { page } = site;
  for (const viewport of [desktop, phone]) {
    await atViewport(page, viewport, async () => {
      for (const path of ['/people/1', '/people/new', '/organisations/new']) {
        await page.goto(site.url + path);
        const outside = await page.$$eval('.card input:not([type=hidden]), .card select, .card textarea', (fields) =>
          fields.filter((field) => {
            const card = field.closest('.card').getBoundingClientRect();
            const box = field.getBoundingClientRect();
            return box.left < card.left || box.right > card.right;
          }).map((field) => field.id || field.name));
        assert.deepEqual(outside, [], `${path} at ${viewport.width} px`);
      }
    });
  }
});
