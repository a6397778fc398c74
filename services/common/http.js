// Small HTTP helpers shared by the services: bounded body reading, JSON answers and the loopback check.
export class BodyTooLarge extends Error {}

// Reads the whole request body as UTF-8 text, refusing more than maxBytes (the connection is then
// answered with 413 by the caller).
export function readBody(req, maxBytes) {
  return new Promise((resolve, reject) => {
    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > maxBytes) {
      reject(new BodyTooLarge(`body larger than ${maxBytes} bytes`));
      req.resume();
      return;
    }
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > maxBytes) {
        reject(new BodyTooLarge(`body larger than ${maxBytes} bytes`));
        req.resume();
        chunks.length = 0;
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

export function sendJson(res, status, value, headers = {}) {
  sendJsonText(res, status, JSON.stringify(value), headers);
}

// Answers JSON that is already text.
export function sendJsonText(res, status, body, headers = {}) {
  res.writeHead(status, {
    'Content-Type': 'application/json; charset=utf-8',
    'Content-Length': Buffer.byteLength(body),
    'Cache-Control': 'no-store',
    ...headers,
  });
  res.end(body);
}

export function sendText(res, status, text, contentType = 'text/plain; charset=utf-8') {
  res.writeHead(status, { 'Content-Type': contentType, 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

// The access token of the Authorization header: the raw token, or a token after the scheme word "Bearer"
// in any letter case. An empty text when there is none.
export function bearerToken(req) {
  const header = req.headers.authorization;
  if (typeof header !== 'string') return '';
  const match = /^bearer\s+(.*)$/is.exec(header.trim());
  return (match ? match[1] : header).trim();
}

// True when the peer is on this machine: development-only pages answer nobody else.
export function isLoopbackPeer(req) {
  const address = req.socket.remoteAddress ?? '';
  return address === '::1' || address.startsWith('127.') || address.startsWith('::ffff:127.');
}
