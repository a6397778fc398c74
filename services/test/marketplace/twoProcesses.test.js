// Two server processes on one PostgreSQL database: 50 simultaneous buyouts of one lot, spread over
// both, and exactly one wins. Needs DATABASE_URL (skipped on SQLite).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { systemClock } from '../../common/clock.js';
import { loadOrCreateSigningKey } from '../../common/tokens/SigningKey.js';
import { TokenIssuer } from '../../common/tokens/Tokens.js';
import { gameId, wood } from '../support/marketHarness.js';
import { testConfig, usingPostgres } from '../support/testConfig.js';

const serve = fileURLToPath(new URL('../../bin/serve.js', import.meta.url));
const children = [];
let env;
let urls;
let issuer;

function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath, [serve], {
      env: { ...process.env, ...env.env, SKYWARD_SERVICES: 'marketplace', SKYWARD_MARKETPLACE_PORT: '0', SKYWARD_MARKETPLACE_DEMO: '0' },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    children.push(child);
    let output = '';
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /marketplace listening on (http:\/\/\S+)/.exec(output);
      if (match) resolve(match[1]);
    });
    child.stderr.on('data', (chunk) => {
      output += chunk;
    });
    child.on('exit', (code) => reject(new Error(`server exited with ${code}: ${output}`)));
  });
}

before(async () => {
  if (!usingPostgres) return;
  env = testConfig();
  issuer = new TokenIssuer({ key: loadOrCreateSigningKey(env.config.dataDir), issuer: env.config.tokenIssuer, clock: systemClock });
  urls = await Promise.all([startServer(), startServer()]); // both migrate the fresh schema at once
});

after(async () => {
  for (const child of children) {
    if (child.exitCode === null) {
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      await exited;
    }
  }
  await env?.cleanup();
});

async function call(url, name, query) {
  const token = issuer.issue({ subject: `u-${name}`, username: name }).token;
  const response = await fetch(`${url}/graphql`, { method: 'POST', headers: { Authorization: token }, body: JSON.stringify({ query }) });
  const body = await response.json();
  if (body.errors) throw new Error(JSON.stringify(body.errors));
  return body.data;
}

test('50 simultaneous buyouts of one lot over two processes: exactly one wins', { skip: !usingPostgres }, async () => {
  await call(urls[0], 'racer-seller', `mutation { pushInventory(gameId: "${gameId}", inventoryDelta: [{itemId: "${wood}", itemCount: 5}]) }`);
  const lot = (
    await call(urls[0], 'racer-seller', `mutation { createAuction(newAuction: {gameId: "${gameId}", itemId: "${wood}", auctionDuration: 1, bid: 2, buyout: 10, quantity: 5}) { id } }`)
  ).createAuction;
  const buyers = Array.from({ length: 50 }, (_, i) => `racer${i}`);
  await Promise.all(buyers.map((name, i) => call(urls[i % 2], name, '{ getMyProfile { id } }')));

  const answers = await Promise.all(buyers.map((name, i) => call(urls[i % 2], name, `mutation { buyout(auctionId: "${lot.id}") }`)));
  const winners = buyers.filter((_, i) => answers[i].buyout === true);
  assert.equal(winners.length, 1, `winners: ${winners.join(', ')}`);

  const profiles = await Promise.all(
    buyers.map((name, i) => call(urls[i % 2], name, `{ getMyProfile { balance } getMyInventorybyGame(gameId: "${gameId}", limit: 5) { inventory { itemCount } } }`)),
  );
  const spent = profiles.map((answer) => 100 - answer.getMyProfile.balance);
  assert.deepEqual(spent.filter((amount) => amount !== 0), [50]);
  const units = profiles.flatMap((answer) => answer.getMyInventorybyGame.inventory.map((entry) => entry.itemCount));
  assert.deepEqual(units, [5]);
  const seller = await call(urls[1], 'racer-seller', '{ getMyProfile { balance soldCount } }');
  assert.deepEqual(seller.getMyProfile, { balance: 147.5, soldCount: 1 });
});
