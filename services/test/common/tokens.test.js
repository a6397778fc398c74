import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { manualClock } from '../../common/clock.js';
import { openStorage } from '../../common/storage/Storage.js';
import { revocationMigrations } from '../../common/tokens/Revocations.js';
import { loadOrCreateSigningKey, signingKeyFileName } from '../../common/tokens/SigningKey.js';
import { createTokenService } from '../../common/tokens/TokenService.js';
import { TokenIssuer } from '../../common/tokens/Tokens.js';
import { testConfig } from '../support/testConfig.js';

const clock = manualClock();
let env;
let storage;
let tokens;

before(async () => {
  env = testConfig();
  storage = await openStorage(env.config, { migrations: revocationMigrations, clock });
  tokens = createTokenService({ config: env.config, storage, clock });
});
after(async () => {
  await storage.close();
  await env.cleanup();
});

const issue = (subject = 'sub-1') => tokens.issuer.issue({ subject, username: 'pilot' });

test('a fresh token verifies and carries subject, user name, times and id', async () => {
  const { token } = issue();
  const result = await tokens.verifier.verify(token);
  assert.equal(result.ok, true);
  assert.equal(result.claims.sub, 'sub-1');
  assert.equal(result.claims.username, 'pilot');
  assert.equal(result.claims.exp - result.claims.iat, env.config.accessTokenSeconds);
  assert.match(result.claims.jti, /^[0-9a-f-]{36}$/);
  assert.notEqual(issue().claims.jti, issue().claims.jti);
});

test('malformed, forged, foreign and misused tokens are refused', async () => {
  const { token } = issue();
  const [header, payload, signature] = token.split('.');
  const tamperedPayload = Buffer.from(
    JSON.stringify({ ...JSON.parse(Buffer.from(payload, 'base64url')), sub: 'someone-else' }),
  ).toString('base64url');
  const noneHeader = Buffer.from(JSON.stringify({ alg: 'none', typ: 'JWT' })).toString('base64url');
  const { privateKey } = crypto.generateKeyPairSync('rsa', { modulusLength: 2048 });
  const stranger = new TokenIssuer({
    key: { privateKey, kid: tokens.key.kid },
    issuer: env.config.tokenIssuer,
    clock,
  });
  const otherIssuer = new TokenIssuer({ key: tokens.key, issuer: 'http://elsewhere', clock });
  const cases = [
    ['', 'missing'],
    [undefined, 'missing'],
    ['abc', 'malformed'],
    ['a.b.c.d', 'malformed'],
    [`${header}.${payload}.${signature}!`, 'malformed'],
    [`${'a'.repeat(9000)}.b.c`, 'malformed'],
    [`${header}.${tamperedPayload}.${signature}`, 'signature'],
    [`${noneHeader}.${payload}.`, 'malformed'],
    [`${noneHeader}.${payload}.${signature}`, 'signature'],
    [stranger.issue({ subject: 'sub-1', username: 'pilot' }).token, 'signature'],
    [otherIssuer.issue({ subject: 'sub-1', username: 'pilot' }).token, 'issuer'],
    [tokens.issuer.issue({ subject: 'sub-1', username: 'pilot', tokenUse: 'id' }).token, 'use'],
  ];
  for (const [candidate, reason] of cases) {
    assert.deepEqual(await tokens.verifier.verify(candidate), { ok: false, reason }, `case ${reason}`);
  }
});

test('a token works from its issue time (within the skew) until it expires', async () => {
  const { token, claims } = issue();
  clock.set((claims.exp - 1) * 1000);
  assert.equal((await tokens.verifier.verify(token)).ok, true);
  clock.set(claims.exp * 1000);
  assert.deepEqual(await tokens.verifier.verify(token), { ok: false, reason: 'expired' });
  clock.set((claims.iat - 31) * 1000);
  assert.deepEqual(await tokens.verifier.verify(token), { ok: false, reason: 'future' }, 'issued beyond the allowed skew');
  clock.set((claims.iat - 30) * 1000);
  assert.equal((await tokens.verifier.verify(token)).ok, true, 'within the allowed skew');
});

test('revoking one token id or a subject cut-off refuses exactly those tokens', async () => {
  const first = issue('sub-r');
  const other = issue('sub-other');
  await tokens.revocations.revokeToken(first.claims.jti, first.claims.exp);
  assert.equal((await tokens.verifier.verify(first.token)).reason, 'revoked');
  assert.equal((await tokens.verifier.verify(other.token)).ok, true);

  const before = issue('sub-r');
  clock.advance(1000);
  await tokens.revocations.revokeSubjectBefore('sub-r', Math.floor(clock.now() / 1000));
  await tokens.revocations.revokeSubjectBefore('sub-r', 0);
  const afterCut = issue('sub-r');
  assert.equal((await tokens.verifier.verify(before.token)).reason, 'revoked');
  assert.equal((await tokens.verifier.verify(afterCut.token)).ok, true, 'a later sign-in works; the cut-off never falls');
  assert.equal((await tokens.verifier.verify(other.token)).ok, true);
});

test('a token verified before is refused at once when revoked, past its expiry or shown for another use', async () => {
  const byId = issue('sub-seen-1');
  const bySubject = issue('sub-seen-2');
  const expiring = issue('sub-seen-3');
  for (const { token } of [byId, bySubject, expiring]) assert.equal((await tokens.verifier.verify(token)).ok, true);
  assert.deepEqual(await tokens.verifier.verify(byId.token, { tokenUse: 'id' }), { ok: false, reason: 'use' });
  await tokens.revocations.revokeToken(byId.claims.jti, byId.claims.exp);
  await tokens.revocations.revokeSubjectBefore('sub-seen-2', bySubject.claims.iat + 1);
  assert.deepEqual(await tokens.verifier.verify(byId.token), { ok: false, reason: 'revoked' });
  assert.deepEqual(await tokens.verifier.verify(bySubject.token), { ok: false, reason: 'revoked' });
  const now = clock.now();
  clock.set(expiring.claims.exp * 1000);
  assert.deepEqual(await tokens.verifier.verify(expiring.token), { ok: false, reason: 'expired' });
  clock.set(now);
});

test('purging forgets revoked ids of tokens that have expired anyway, and only those', async () => {
  const old = issue('sub-purge');
  clock.advance(1000);
  const fresh = tokens.issuer.issue({ subject: 'sub-purge', username: 'pilot', lifetimeSeconds: 7200 });
  await tokens.revocations.revokeToken(old.claims.jti, old.claims.exp);
  await tokens.revocations.revokeToken(fresh.claims.jti, fresh.claims.exp);
  clock.set((old.claims.exp + 1) * 1000);
  await tokens.revocations.purgeExpired();
  const kept = await storage.read((tx) => tx.all('SELECT jti FROM token_revoked_ids WHERE jti IN (?, ?)', [old.claims.jti, fresh.claims.jti]));
  assert.deepEqual(kept.map((row) => row.jti), [fresh.claims.jti]);
  assert.equal((await tokens.verifier.verify(fresh.token)).reason, 'revoked');
});

test('the signing key is made once, kept owner-only and reused', () => {
  const file = path.join(env.config.dataDir, 'keys', signingKeyFileName);
  assert.equal(fs.statSync(file).mode & 0o777, 0o600);
  assert.equal(fs.statSync(path.dirname(file)).mode & 0o777, 0o700);
  fs.chmodSync(file, 0o644);
  const again = loadOrCreateSigningKey(env.config.dataDir);
  assert.equal(again.kid, tokens.key.kid);
  assert.equal(fs.statSync(file).mode & 0o777, 0o600);
});
