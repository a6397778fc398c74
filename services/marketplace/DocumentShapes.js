// The shape of a document: its text with the values of its string and number literals left out. The
// client writes its arguments inline, so every bid, buyout or next page is a new text, yet there are
// only a few shapes; validating once per shape spares graphql-js's validation (by far the dearest step
// of a small mutation) for every later document of that shape.
//
// That is sound only where validity cannot depend on those values, so a document has no shape (and is
// validated on its own) when it holds an integer literal outside the 32-bit range (Int refuses those),
// a fragment, or two fields with one response name in a selection set (whose arguments must then be
// equal). Strings are valid for String and ID alike, numbers for Float, in-range integers for Int,
// ID and Float; booleans, enum values, names and the structure stay in the shape.
import { Kind } from 'graphql';

const separator = '\u0001';
const minInt = -(2 ** 31);
const maxInt = 2 ** 31 - 1;

// The shape key of a parsed document, or null when the document has no shape.
export function shapeOf(document) {
  const parts = [];
  const walk = (node) => {
    switch (node.kind) {
      case Kind.STRING:
        parts.push('S');
        return true;
      case Kind.FLOAT:
        parts.push('F');
        return true;
      case Kind.INT: {
        const value = Number(node.value);
        parts.push('I');
        return Number.isInteger(value) && value >= minInt && value <= maxInt;
      }
      case Kind.FRAGMENT_SPREAD:
      case Kind.INLINE_FRAGMENT:
      case Kind.FRAGMENT_DEFINITION:
        return false;
      case Kind.SELECTION_SET: {
        if (node.selections.some((selection) => selection.kind !== Kind.FIELD)) return false;
        const keys = new Set(node.selections.map((field) => field.alias?.value ?? field.name.value));
        if (keys.size !== node.selections.length) return false;
        break;
      }
      default:
        break;
    }
    parts.push(node.kind);
    for (const key in node) {
      if (key === 'loc' || key === 'kind') continue;
      const value = node[key];
      if (Array.isArray(value)) {
        parts.push('[');
        for (const item of value) if (!walk(item)) return false;
        parts.push(']');
      } else if (value !== null && typeof value === 'object') {
        if (!walk(value)) return false;
      } else if (value !== undefined) {
        parts.push(String(value));
      }
    }
    return true;
  };
  return walk(document) ? parts.join(separator) : null;
}
