// The ad-network stand-in: fills for the units of the settings, the failure modes set by a setting or
// the loopback admin call, views and the one-time ticket of a completed rewarded view, which goes to
// the player of the access token and only once the ad has run its length.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { ticketDigest } from '../../common/viewTickets.js';
import { rewardedUnit, startAds } from './adsHarness.js';

let ads;
before(async () => {
  ads = await startAds({ env: { SKYWARD_ADS_UNIT_MODES: '{"Banner_Android":"nofill"}', SKYWARD_ADS_SLOW_FILL_MS: '50' } });
});
after(() => ads.close());

test('a fill carries a picture, a headline and a length', async () => {
  for (const [unit, format] of [
    ['Banner_Android', 'banner'],
    ['Interstitial_Android', 'interstitial'],
    [rewardedUnit, 'rewarded'],
  ]) {
    await ads.setMode(unit, 'fill');
    const { status, body } = await ads.fill({ unit, format, player: 'p1', token: ads.tokenFor('p1') });
    assert.equal(status, 200, unit);
    assert.equal(body.fill.unit, unit);
    assert.equal(body.fill.format, format);
    assert.ok(body.fill.picture.length > 0);
    assert.ok(body.fill.seconds > 0 && body.fill.headline);
  }
  await ads.setMode('Banner_Android', 'nofill');
});

test('unknown units, bad formats, no fill and errors each have their own answer', async () => {
  const cases = [
    [{ unit: 'ca-app-pub-0000000000000000/0000000000' }, 404],
    [{ format: 'video' }, 400],
    [{ unit: 'Banner_Android', format: 'banner' }, 204],
  ];
  for (const [query, status] of cases) assert.equal((await ads.fill(query)).status, status, JSON.stringify(query));
  await ads.setMode('Interstitial_Android', 'error');
  assert.equal((await ads.fill({ unit: 'Interstitial_Android', format: 'interstitial' })).status, 503);
  await ads.setMode('Interstitial_Android', 'slow');
  const slow = await ads.fill({ unit: 'Interstitial_Android', format: 'interstitial' });
  assert.equal(slow.status, 200);
  await ads.setMode('Interstitial_Android', 'fill');
});

test('the admin call refuses unknown units and modes', async () => {
  assert.equal((await ads.setMode('Nope', 'fill')).status, 404);
  assert.equal((await ads.setMode('Banner_Android', 'sometimes')).status, 400);
  const listed = await fetch(`${ads.adsUrl}/admin/units`).then((response) => response.json());
  assert.equal(listed.units.Banner_Android, 'nofill');
});

test('a completed rewarded view earns one ticket, stored only as its digest', async () => {
  const { body } = await ads.fill({ player: 'p2', token: ads.tokenFor('p2') });
  const id = body.fill.id;
  assert.equal((await ads.event(id, 'completed')).status, 409, 'not shown yet');
  assert.equal((await ads.event(id, 'shown')).status, 200);
  ads.clock.advance(body.fill.seconds * 1000);
  const done = await ads.event(id, 'completed');
  assert.equal(done.status, 200);
  assert.match(done.body.ticket, /^[A-Za-z0-9_-]{43}$/);
  assert.equal((await ads.event(id, 'completed')).status, 409, 'a second completion');
  const rows = await ads.storage.read((tx) => tx.all('SELECT * FROM ad_view_tickets WHERE player_id = ?', ['p2']));
  assert.equal(rows.length, 1);
  assert.equal(rows[0].digest, ticketDigest(done.body.ticket));
  assert.ok(!JSON.stringify(rows).includes(done.body.ticket));
  assert.ok(!ads.logged.join('\n').includes(done.body.ticket));
});

test('an interstitial view earns no ticket; unknown fills are refused', async () => {
  const { body } = await ads.fill({ unit: 'Interstitial_Android', format: 'interstitial', player: 'p3' });
  await ads.event(body.fill.id, 'shown');
  ads.clock.advance(body.fill.seconds * 1000);
  assert.deepEqual((await ads.event(body.fill.id, 'completed')).body, {});
  assert.equal((await ads.event('0123456789abcdef01234567', 'shown')).status, 404);
});

test('a rewarded fill needs the player\'s access token, and its ticket goes to the token\'s player', async () => {
  const token = ads.tokenFor('p4');
  const expired = ads.tokenFor('p4-old');
  ads.clock.advance(3600 * 1000 + 1);
  const refused = [
    ['no token', { player: 'p4' }, 401],
    ['a forged token', { player: 'p4', token: `${token.slice(0, -6)}AAAAAA` }, 401],
    ['an expired token', { player: 'p4-old', token: expired }, 401],
    ['an id token', { player: 'p4', token: ads.tokens.issuer.issue({ subject: 'p4', username: 'p4', tokenUse: 'id' }).token }, 401],
    ['another player named', { player: 'p5', token: ads.tokenFor('p4') }, 403],
  ];
  for (const [what, request, status] of refused) assert.equal((await ads.fill(request)).status, status, what);

  for (const [what, request] of [['no player named', {}], ['the same player named', { player: 'p4' }], ['the word Bearer in any case', { prefix: 'bEARER ' }]]) {
    const { status, body } = await ads.fill({ ...request, token: `${request.prefix ?? ''}${ads.tokenFor('p4')}` });
    assert.equal(status, 200, what);
    await ads.event(body.fill.id, 'shown');
    ads.clock.advance(body.fill.seconds * 1000);
    const { ticket } = (await ads.event(body.fill.id, 'completed')).body;
    const row = await ads.storage.read((tx) => tx.get('SELECT player_id FROM ad_view_tickets WHERE digest = ?', [ticketDigest(ticket)]));
    assert.equal(row.player_id, 'p4', what);
  }
  assert.equal((await ads.fill({ unit: 'Interstitial_Android', format: 'interstitial', player: 'anyone' })).status, 200, 'other formats need no token');
});

test('a view completes only once the ad has run its length on the server clock', async () => {
  const { body } = await ads.fill({ token: ads.tokenFor('p6') });
  assert.equal((await ads.event(body.fill.id, 'shown')).status, 200);
  ads.clock.advance(5);
  const early = await ads.event(body.fill.id, 'completed');
  assert.deepEqual([early.status, early.body.code, early.body.retryAfterMs], [409, 'TOO_EARLY', body.fill.seconds * 1000 - 5]);
  ads.clock.advance(body.fill.seconds * 1000 - 6);
  assert.equal((await ads.event(body.fill.id, 'completed')).status, 409, 'a millisecond short');
  ads.clock.advance(1);
  const done = await ads.event(body.fill.id, 'completed');
  assert.equal(done.status, 200);
  assert.match(done.body.ticket, /^[A-Za-z0-9_-]{43}$/);

  const interstitial = (await ads.fill({ unit: 'Interstitial_Android', format: 'interstitial' })).body.fill;
  await ads.event(interstitial.id, 'shown');
  assert.equal((await ads.event(interstitial.id, 'completed')).body.code, 'TOO_EARLY', 'every format runs its length');
});
