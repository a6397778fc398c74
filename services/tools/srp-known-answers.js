// Writes the SRP known-answer table that the C++ and Node SRP tests check against. Every client value is
// computed by amazon-cognito-identity-js itself: its AuthenticationHelper for A, u, S and the derived
// key, and a CognitoUser signing in against a scripted client (fixed random a, fixed clock) for the SRP_A
// it sends and the claim signature it answers with. The server values (v, B from b) are computed here
// with the library's big integers, and the table records that the server's S matches the client's.
//
//   node services/tools/srp-known-answers.js [output file]
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  AuthenticationDetails,
  AuthenticationHelper,
  CognitoUser,
  CognitoUserPool,
  DateHelper,
} from 'amazon-cognito-identity-js';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const defaultOutput = path.join(repoRoot, 'tests/marketplace/accounts/data/SrpKnownAnswers.json');

// Deterministic "random" bytes, so the table is reproducible.
function bytesFrom(label, count) {
  let out = Buffer.alloc(0);
  for (let block = 0; out.length < count; block++) {
    out = Buffer.concat([out, crypto.createHash('sha256').update(`${label}/${block}`).digest()]);
  }
  return out.subarray(0, count);
}
const hexFrom = (label, count) => bytesFrom(label, count).toString('hex');

const cases = [
  {
    name: 'published vector, server B given',
    poolId: 'eu-west-1_myPool',
    userIdForSrp: 'test',
    password: 'test',
    a: (1234567890).toString(16),
    salt: (1234567890).toString(16),
    B: (1234567890).toString(16),
    secretBlock: Buffer.from('secretssecrestssecrets').toString('base64'),
    timestamp: 'Tue Jul 10 10:01:00 UTC 2018',
  },
  {
    name: 'published vector, server B from b',
    poolId: 'eu-west-1_myPool',
    userIdForSrp: 'test',
    password: 'test',
    a: (1234567890).toString(16),
    salt: (1234567890).toString(16),
    b: (987654321).toString(16),
    secretBlock: Buffer.from('secretssecrestssecrets').toString('base64'),
    timestamp: 'Tue Jul 10 10:01:00 UTC 2018',
  },
  {
    name: 'full-size secrets, salt with the top bit set',
    poolId: 'us-east-1_Local1',
    userIdForSrp: '5f0c7e2a-3b1d-4c8e-9a6f-2d4b8c1e7a90',
    password: 'Skyward1Salvage',
    a: hexFrom('a/full', 128),
    salt: `f${hexFrom('salt/full', 16).slice(1)}`,
    b: hexFrom('b/full', 128),
    secretBlock: bytesFrom('secret/full', 96).toString('base64'),
    timestamp: 'Sat Jan 3 04:05:06 UTC 2026',
  },
  {
    name: 'odd-length salt, non-ASCII password',
    poolId: 'ap-southeast-2_Abc123xyz',
    userIdForSrp: 'pilot@example.com',
    password: 'Pässwörd9Ω✈',
    a: `0${hexFrom('a/odd', 128).slice(1)}`,
    salt: `7${hexFrom('salt/odd', 15).slice(0, 28)}`,
    b: hexFrom('b/odd', 128),
    secretBlock: bytesFrom('secret/odd', 33).toString('base64'),
    timestamp: 'Wed Dec 23 00:30:09 UTC 2026',
  },
];

const poolNameOf = (poolId) => poolId.split('_')[1];

// The library's modPow answers through a callback (synchronously).
function modPow(base, exponent, modulus) {
  let result;
  base.modPow(exponent, modulus, (err, value) => {
    if (err) throw err;
    result = value;
  });
  return result;
}

function helperValues(testCase) {
  const helper = new AuthenticationHelper(poolNameOf(testCase.poolId));
  const BigInteger = helper.N.constructor;
  const { N, g, k } = helper;
  helper.smallAValue = new BigInteger(testCase.a, 16);
  helper.largeAValue = undefined;
  let A;
  helper.getLargeAValue((err, value) => {
    if (err) throw err;
    A = value;
  });

  const salt = new BigInteger(testCase.salt, 16);
  const inner = helper.hash(`${poolNameOf(testCase.poolId)}${testCase.userIdForSrp}:${testCase.password}`);
  const x = new BigInteger(helper.hexHash(helper.padHex(salt) + inner), 16);
  const v = modPow(g, x, N);
  let B = testCase.B ? new BigInteger(testCase.B, 16) : undefined;
  if (!B) {
    const b = new BigInteger(testCase.b, 16);
    B = k.multiply(v).add(modPow(g, b, N)).mod(N);
  }

  let K;
  helper.getPasswordAuthenticationKey(testCase.userIdForSrp, testCase.password, B, salt, (err, key) => {
    if (err) throw err;
    K = key;
  });
  const u = helper.UValue;
  let S;
  helper.calculateS(x, B, (err, value) => {
    if (err) throw err;
    S = value;
  });

  const values = {
    k: k.toString(16),
    A: A.toString(16),
    x: x.toString(16),
    v: v.toString(16),
    B: B.toString(16),
    u: u.toString(16),
    S: S.toString(16),
    K: Buffer.from(K).toString('hex'),
  };
  if (testCase.b) {
    const serverS = modPow(A.multiply(modPow(v, u, N)).mod(N), new BigInteger(testCase.b, 16), N);
    if (!serverS.equals(S)) throw new Error(`${testCase.name}: the server's S differs from the client's`);
    values.serverSMatches = true;
  }
  return { values, BigInteger };
}

// Signs in with the library's CognitoUser against a scripted client and returns what it sent.
function signedByCognitoUser(testCase, BigInteger, B) {
  const sent = {};
  const originalSmallA = AuthenticationHelper.prototype.generateRandomSmallA;
  const originalNow = DateHelper.prototype.getNowString;
  AuthenticationHelper.prototype.generateRandomSmallA = () => new BigInteger(testCase.a, 16);
  DateHelper.prototype.getNowString = () => testCase.timestamp;
  try {
    const pool = new CognitoUserPool({ UserPoolId: testCase.poolId, ClientId: 'knownanswersclient0000000' });
    pool.client.request = (operation, params, callback) => {
      sent[operation] = params;
      if (operation === 'InitiateAuth') {
        callback(null, {
          ChallengeName: 'PASSWORD_VERIFIER',
          ChallengeParameters: {
            SALT: testCase.salt,
            SRP_B: B,
            SECRET_BLOCK: testCase.secretBlock,
            USER_ID_FOR_SRP: testCase.userIdForSrp,
            USERNAME: testCase.userIdForSrp,
          },
        });
      } else {
        callback(new Error('stop after the challenge response'));
      }
    };
    const user = new CognitoUser({ Username: testCase.userIdForSrp, Pool: pool });
    user.authenticateUser(new AuthenticationDetails({ Username: testCase.userIdForSrp, Password: testCase.password }), {
      onSuccess: () => {},
      onFailure: () => {},
    });
  } finally {
    AuthenticationHelper.prototype.generateRandomSmallA = originalSmallA;
    DateHelper.prototype.getNowString = originalNow;
  }
  const responses = sent.RespondToAuthChallenge?.ChallengeResponses;
  if (!responses) throw new Error(`${testCase.name}: the library sent no challenge response`);
  return { srpA: sent.InitiateAuth.AuthParameters.SRP_A, signature: responses.PASSWORD_CLAIM_SIGNATURE };
}

export function knownAnswers() {
  return cases.map((testCase) => {
    const { values, BigInteger } = helperValues(testCase);
    const sent = signedByCognitoUser(testCase, BigInteger, values.B);
    if (sent.srpA !== values.A) throw new Error(`${testCase.name}: SRP_A sent differs from A`);
    return { ...testCase, poolName: poolNameOf(testCase.poolId), expected: { ...values, signature: sent.signature } };
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const output = process.argv[2] ?? defaultOutput;
  fs.mkdirSync(path.dirname(output), { recursive: true });
  fs.writeFileSync(output, `${JSON.stringify({ cases: knownAnswers() }, null, 2)}\n`);
  console.log(`wrote ${cases.length} cases to ${path.relative(process.cwd(), output)}`);
}
