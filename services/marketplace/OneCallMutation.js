// Mutation documents the storage can answer in one statement together with the viewer's checks. A
// plain request first reads the viewer (revocation list and player row) and then runs the mutation:
// two round trips to the database. For a document that is a single leaf field of a mutation the
// marketplace offers in one call (see Marketplace.oneCallMutations), the endpoint hands the field's
// arguments and the token's claims straight to that call, which checks the revocation list and the
// player in the same statement that makes the change.
//
// Only that plain shape is compiled: one mutation operation without directives whose only selection is
// that field (an alias allowed). Anything else gives null. The call itself may also decline (it
// resolves to undefined: arguments that break a rule, a revoked token, a player not yet made, a lot to
// settle first), and the request then goes the general way, which answers exactly as it always does.
import { getArgumentValues, getNamedType, getVariableValues, isLeafType, isListType, Kind } from 'graphql';

// Compiles the (validated) document for the fields named in `fields`; null when it does not fit.
// Returns { field, argumentsFor(variables, operationName) -> arguments or null, responseKey,
// answerFor(value) -> JSON text }.
export function compileOneCall(schema, document, fields) {
  if (document.definitions.length !== 1) return null;
  const [operation] = document.definitions;
  if (operation.kind !== Kind.OPERATION_DEFINITION || operation.operation !== 'mutation' || operation.directives?.length) return null;
  const { selections } = operation.selectionSet;
  if (selections.length !== 1) return null;
  const [node] = selections;
  if (node.kind !== Kind.FIELD || node.directives?.length || node.selectionSet || !fields.has(node.name.value)) return null;
  const definition = schema.getMutationType()?.getFields()[node.name.value];
  const leaf = definition && getNamedType(definition.type);
  if (!leaf || !isLeafType(leaf) || isListType(definition.type.ofType ?? definition.type)) return null;
  const variableDefinitions = operation.variableDefinitions ?? [];
  let constantArguments = null;
  if (variableDefinitions.length === 0) {
    try {
      constantArguments = getArgumentValues(definition, node);
    } catch {
      return null;
    }
  }
  const responseKey = node.alias?.value ?? node.name.value;
  const key = JSON.stringify(responseKey);
  const answers = new Map();
  return {
    field: node.name.value,
    argumentsFor(variables, operationName) {
      if (operationName !== undefined && operationName !== operation.name?.value) return null;
      if (constantArguments) return constantArguments;
      try {
        const coerced = getVariableValues(schema, variableDefinitions, variables ?? {}, { maxErrors: 1 });
        return coerced.errors ? null : getArgumentValues(definition, node, coerced.coerced);
      } catch {
        return null;
      }
    },
    // The field's name in the answer (its alias, if any).
    responseKey,
    // The answer's text for a leaf value (the fields offered answer a Boolean), made once per value.
    answerFor(value) {
      let text = answers.get(value);
      if (text === undefined) {
        text = `{"data":{${key}:${JSON.stringify(leaf.serialize(value))}}}`;
        answers.set(value, text);
      }
      return text;
    },
  };
}
