#!/usr/bin/env node
// The floor of the service bench: a plain node:http server that reads the request body and answers
// the very bytes the marketplace answered for a request of the same kind (the X-Bench-Kind header), with
// the marketplace's headers. Nothing else: no parsing, no token, no storage. The answers come as a JSON
// file { kind: base64 bytes } named on the command line; it prints "floor listening on <url>".
import fs from 'node:fs';
import http from 'node:http';

const answers = new Map(
  Object.entries(JSON.parse(fs.readFileSync(process.argv[2], 'utf8'))).map(([kind, base64]) => [kind, Buffer.from(base64, 'base64')]),
);
const fallback = answers.values().next().value;

const server = http.createServer((req, res) => {
  req.on('data', () => {});
  req.on('end', () => {
    const body = answers.get(req.headers['x-bench-kind']) ?? fallback;
    res.writeHead(200, { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': body.length, 'Cache-Control': 'no-store' });
    res.end(body);
  });
});
server.keepAliveTimeout = 5000;
server.listen(0, '127.0.0.1', () => console.log(`floor listening on http://127.0.0.1:${server.address().port}`));
process.on('SIGTERM', () => server.close(() => process.exit(0)));
