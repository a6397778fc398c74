// The reward verification: a valid ticket credits once; a forged, replayed, expired or another
// player's ticket, a token of another player, a missing or bad token, a bad body and a player over the
// rate limit credit nothing.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startAds } from '../ads/adsHarness.js';

let ads;
before(async () => {
  ads = await startAds({ rewards: { rewardAmount: 10, rewardLimitCount: 3, rewardLimitWindowSeconds: 60 } });
});
after(() => ads.close());

const body = (id) => JSON.stringify({ user_id: id });

async function newPlayer(name) {
  const id = `dev-${name}`;
  return { id, token: ads.tokenFor(id), start: await ads.balance(id) };
}

test('a completed rewarded view credits the reward once; its replay credits nothing', async () => {
  const player = await newPlayer('once');
  const ticket = await ads.watch(player.id);
  const first = await ads.reward({ token: player.token, ticket, body: body(player.id) });
  assert.equal(first.status, 200);
  assert.deepEqual(first.body, { credited: true, amount: 10, balance: player.start + 10 });
  assert.equal(await ads.balance(player.id), player.start + 10);
  const replay = await ads.reward({ token: `bearer ${player.token}`, ticket, body: body(player.id) });
  assert.equal(replay.status, 409);
  assert.equal(replay.body.code, 'TICKET_USED');
  assert.equal(await ads.balance(player.id), player.start + 10);
  assert.ok(!ads.logged.join('\n').includes(ticket) && !ads.logged.join('\n').includes(player.token));
});

test('refused requests change no balance and keep the ticket good', async () => {
  const player = await newPlayer('refused');
  const other = await newPlayer('other');
  const ticket = await ads.watch(player.id);
  const othersTicket = await ads.watch(other.id);
  const cases = [
    ['no token', { ticket, body: body(player.id) }, 401],
    ['forged token', { token: `${player.token.slice(0, -4)}AAAA`, ticket, body: body(player.id) }, 401],
    ['another player in the body', { token: player.token, ticket, body: body(other.id) }, 403],
    ['another player in the token', { token: other.token, ticket, body: body(player.id) }, 403],
    ["another player's ticket", { token: player.token, ticket: othersTicket, body: body(player.id) }, 403],
    ['no ticket', { token: player.token, body: body(player.id) }, 409],
    ['forged ticket', { token: player.token, ticket: 'A'.repeat(43), body: body(player.id) }, 409],
    ['malformed ticket', { token: player.token, ticket: "x' OR 1=1 --", body: body(player.id) }, 409],
    ['not JSON', { token: player.token, ticket, body: 'user_id=x' }, 400],
    ['extra members', { token: player.token, ticket, body: JSON.stringify({ user_id: player.id, amount: 1e6 }) }, 400],
    ['user_id not text', { token: player.token, ticket, body: '{"user_id":7}' }, 400],
    ['empty user_id', { token: player.token, ticket, body: body('') }, 403],
  ];
  for (const [name, request, status] of cases) {
    assert.equal((await ads.reward(request)).status, status, name);
  }
  assert.equal(await ads.balance(player.id), player.start);
  assert.equal(await ads.balance(other.id), other.start);
  assert.equal((await ads.reward({ token: player.token, ticket, body: body(player.id) })).status, 200);
});

test('a ticket past its lifetime is refused', async () => {
  const player = await newPlayer('late');
  const ticket = await ads.watch(player.id);
  ads.clock.advance(601 * 1000);
  const late = await ads.reward({ token: ads.tokenFor(player.id), ticket, body: body(player.id) });
  assert.equal(late.status, 409);
  assert.equal(late.body.code, 'TICKET_EXPIRED');
});

test('rewards over the rate limit are refused until the window has passed', async () => {
  const player = await newPlayer('greedy');
  for (let i = 0; i < 3; i += 1) {
    const ticket = await ads.watch(player.id);
    assert.equal((await ads.reward({ token: player.token, ticket, body: body(player.id) })).status, 200);
  }
  const ticket = await ads.watch(player.id);
  assert.equal((await ads.reward({ token: player.token, ticket, body: body(player.id) })).status, 429);
  assert.equal(await ads.balance(player.id), player.start + 30);
  ads.clock.advance(61 * 1000);
  const token = ads.tokenFor(player.id);
  assert.equal((await ads.reward({ token, ticket, body: body(player.id) })).status, 200);
});

test('two requests with one ticket at once credit once', async () => {
  const player = await newPlayer('twice');
  const ticket = await ads.watch(player.id);
  const answers = await Promise.all([1, 2, 3].map(() => ads.reward({ token: player.token, ticket, body: body(player.id) })));
  assert.deepEqual(answers.map((answer) => answer.status).sort(), [200, 409, 409]);
  assert.equal(await ads.balance(player.id), player.start + 10);
});

test('a player the marketplace has never seen is refused', async () => {
  const id = 'dev-ghost';
  const ticket = await ads.watch(id);
  assert.equal((await ads.reward({ token: ads.tokenFor(id), ticket, body: body(id) })).status, 404);
});
