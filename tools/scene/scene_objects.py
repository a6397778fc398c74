"""The two building blocks of every scene file the scene tools write: a game object (name, id, tag,
active flag, position, scale, components, children; only what is set is written) and a component
(type and fields).
"""


def obj(name, position=None, components=None, children=None, active=True, oid=None, tag=None, scale=None):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = [round(position[0], 2), round(position[1], 2)]
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(kind, **fields):
    c = {"type": kind}
    if fields:
        c["fields"] = fields
    return c
