// The development token command: its token works against a marketplace on the same data directory.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { gameId, startMarket, wood } from '../support/marketHarness.js';

const run = promisify(execFile);
const devToken = fileURLToPath(new URL('../../bin/dev-token.js', import.meta.url));
let market;

before(async () => {
  market = await startMarket();
});
after(() => market.close());

test('dev-token makes a player with balance and items and prints a token the service accepts', async () => {
  const { stdout } = await run(process.execPath, [devToken, '--user', 'DevPilot', '--balance', '42.5', '--items', '7', '--json'], {
    env: { ...process.env, ...market.env },
  });
  const printed = JSON.parse(stdout);
  assert.deepEqual({ userId: printed.userId, gameId: printed.gameId }, { userId: 'dev-devpilot', gameId });
  const data = await market.data(
    printed.token,
    `{ getMyProfile { id name balance } getMyInventorybyGame(gameId: "${gameId}", limit: 30) { inventory { itemCount gameItem { itemId } } } }`,
  );
  assert.deepEqual(data.getMyProfile, { id: 'dev-devpilot', name: 'DevPilot', balance: 42.5 });
  assert.equal(data.getMyInventorybyGame.inventory.length, 22);
  assert.equal(data.getMyInventorybyGame.inventory.find((entry) => entry.gameItem.itemId === wood).itemCount, 7);
});

test('dev-token refuses bad arguments and services bound beyond loopback', async () => {
  const cases = [
    [['--user', 'bad name'], /--user/],
    [['--user', 'ok', '--balance', '-1'], /--balance/],
    [['--user', 'ok', '--items', '2.5'], /--items/],
  ];
  for (const [args, message] of cases) {
    await assert.rejects(run(process.execPath, [devToken, ...args], { env: { ...process.env, ...market.env } }), message);
  }
  await assert.rejects(
    run(process.execPath, [devToken, '--user', 'ok'], { env: { ...process.env, ...market.env, SKYWARD_BIND_HOST: '0.0.0.0' } }),
    /loopback/,
  );
});
