// Every main page of the site, at desktop and phone width: a screenshot of each, no sideways
// scrolling on a 390 px phone, and no serious or critical axe-core violation.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { atViewport, checkPage, phone, startSite } from './harness.mjs';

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
  ['sign-in', '/login'],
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
