// One SRP client computation of a sign-in with amazon-cognito-identity-js (A from a fixed a, then u, x,
// S, the derived key and the claim signature, as CognitoUser does), on the same full-size known-answer
// inputs as bench/srp_bench.cpp. Given the path of the built C++ benchmark, it runs that too, in the same
// run, and prints the ratio.
//   node services/bench/srp-bench.js [build/release/bench/srp_bench]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { Buffer } from 'node:buffer';
import { AuthenticationHelper } from 'amazon-cognito-identity-js';
import sha256 from '@aws-crypto/sha256-js';

const { Sha256 } = sha256;

const table = JSON.parse(
  fs.readFileSync(new URL('../../tests/marketplace/accounts/data/SrpKnownAnswers.json', import.meta.url), 'utf8'),
);
const input = table.cases.find((entry) => entry.a.length >= 200);

const helper = new AuthenticationHelper(input.poolName);
const BigInteger = helper.N.constructor;
const a = new BigInteger(input.a, 16);
const B = new BigInteger(input.expected.B, 16);
const salt = new BigInteger(input.salt, 16);

function oneComputation() {
  helper.smallAValue = a;
  helper.largeAValue = undefined;
  helper.getLargeAValue(() => {});
  let signature;
  helper.getPasswordAuthenticationKey(input.userIdForSrp, input.password, B, salt, (err, key) => {
    if (err) throw err;
    const hash = new Sha256(key);
    hash.update(
      Buffer.concat([
        Buffer.from(input.poolName, 'utf8'),
        Buffer.from(input.userIdForSrp, 'utf8'),
        Buffer.from(input.secretBlock, 'base64'),
        Buffer.from(input.timestamp, 'utf8'),
      ]),
    );
    signature = Buffer.from(hash.digestSync()).toString('base64');
  });
  return signature;
}

if (oneComputation() !== input.expected.signature) throw new Error('the reference computation gives another signature');
for (let i = 0; i < 3; i++) oneComputation();
const rounds = 20;
const started = process.hrtime.bigint();
for (let i = 0; i < rounds; i++) oneComputation();
const jsMs = Number(process.hrtime.bigint() - started) / 1e6 / rounds;
console.log(`amazon-cognito-identity-js: ${jsMs.toFixed(2)} ms per SRP client computation`);

const cppBench = process.argv[2];
if (cppBench) {
  const report = JSON.parse(execFileSync(cppBench, ['--benchmark_format=json', '--benchmark_min_time=0.5'], { encoding: 'utf8' }));
  const run = report.benchmarks.find((entry) => entry.name === 'SrpClientComputation');
  const cppMs = run.real_time * ({ ns: 1e-6, us: 1e-3, ms: 1, s: 1000 }[run.time_unit] ?? 1);
  console.log(`ours (C++): ${cppMs.toFixed(3)} ms per SRP client computation`);
  console.log(`ratio: ours is ${(jsMs / cppMs).toFixed(1)}x faster`);
}
