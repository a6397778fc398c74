// Pictures of items, players and profile backgrounds, drawn on the fly as small PNGs (so the demo
// marketplace shows something without shipping art): a colour chosen from the identifier and a simple
// shape per kind. Served under /pictures/<kind>/<id>.png with long caching.
import crypto from 'node:crypto';
import zlib from 'node:zlib';

const size = 96;
const cacheLimit = 512;
const kinds = new Set(['items', 'players', 'backgrounds']);
const identifierPattern = /^[0-9A-Za-z_-]{1,64}$/;

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(zlib.crc32(body));
  return Buffer.concat([length, body, crc]);
}

// Encodes RGB pixels (size x size, 3 bytes each) as a PNG.
export function encodePng(pixels, width, height) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits per channel
  header[9] = 2; // RGB
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) pixels.copy(rows, y * (width * 3 + 1) + 1, y * width * 3, (y + 1) * width * 3);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function hueColour(hue, saturation, lightness) {
  const f = (n) => {
    const k = (n + hue / 30) % 12;
    const a = saturation * Math.min(lightness, 1 - lightness);
    return Math.round(255 * (lightness - a * Math.max(-1, Math.min(k - 3, 9 - k, 1))));
  };
  return [f(0), f(8), f(4)];
}

// Whether pixel (x, y) of the square [-1, 1]^2 belongs to the kind's shape.
const shapes = {
  items: (x, y) => Math.abs(x) + Math.abs(y) < 0.7,
  players: (x, y) => x * x + (y + 0.3) ** 2 < 0.12 || (y > 0.15 && x * x + (y - 0.9) ** 2 < 0.5),
  backgrounds: (x, y) => Math.sin(x * 6 + y * 3) > 0.6,
};

function draw(kind, id) {
  const hue = crypto.createHash('sha256').update(id).digest()[0] * (360 / 256);
  const back = hueColour(hue, 0.55, 0.3);
  const front = hueColour((hue + 40) % 360, 0.8, 0.65);
  const pixels = Buffer.alloc(size * size * 3);
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      const x = (px / (size - 1)) * 2 - 1;
      const y = (py / (size - 1)) * 2 - 1;
      const colour = shapes[kind](x, y) ? front : back;
      pixels.set(colour, (py * size + px) * 3);
    }
  }
  return encodePng(pixels, size, size);
}

export class Pictures {
  constructor() {
    this.cache = new Map();
  }

  // The PNG for /pictures/<kind>/<id>.png, or null when the path names no picture.
  png(pathname) {
    const match = /^\/pictures\/([a-z]+)\/([^/]+)\.png$/.exec(pathname);
    if (!match || !kinds.has(match[1])) return null;
    if (!identifierPattern.test(match[2])) return null;
    const id = match[2];
    const key = `${match[1]}/${id}`;
    let png = this.cache.get(key);
    if (!png) {
      png = draw(match[1], id);
      if (this.cache.size >= cacheLimit) this.cache.delete(this.cache.keys().next().value);
      this.cache.set(key, png);
    }
    return png;
  }
}
