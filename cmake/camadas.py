#!/usr/bin/env python3
"""Holds the layer table of the README ("Layout") against every include.

    camadas.py <checkout> [<Qt Widgets include folder>]

Each file of src/ belongs to the layer of its folder (`X/gui` for a file under
a `gui/` subfolder of X when the table has that row); it may include its own
layer and the layers its row names. A test of tests/X may use what X and X/gui
may use, plus the row's last column; the helpers of tests/support count as
what they include (and the test main makes a QApplication, so tests may
use widgets anywhere). Generated forms (ui_Name.h) belong to the folder of their
Name.ui, promoted widgets of a .ui file are includes of that file, and no
include may climb out with "../" into another folder. Files of a layer without
widgets may not include a Qt Widgets header. Prints every breach and exits 1
when there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
HEADER = re.compile(r'<header>([^<]+)</header>')
CODE = re.compile(r'`([^`]+)`')
WITHOUT_WIDGETS = {'platform', 'model', 'database', 'delivery', 'validador', 'reports'}


def read_table(readme):
    text = open(readme, encoding='utf-8').read()
    section = re.search(r'^## Layout\n(.*?)(?=^## )', text, re.M | re.S)
    if not section:
        sys.exit(f'{readme}: no "## Layout" section')
    order, may_use, tests_use = [], {}, {}
    for line in section.group(1).splitlines():
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if len(cells) < 4 or not cells[0].startswith('`'):
            continue
        layer = CODE.findall(cells[0])[0]
        if 'every folder above' in cells[2]:
            uses = set(order)
        else:
            uses = set(CODE.findall(cells[2]))
        unknown = uses - set(order)
        if unknown:
            sys.exit(f'{readme}: row {layer} names {sorted(unknown)}, which are not above it')
        order.append(layer)
        may_use[layer] = uses
        tests_use[layer] = set(CODE.findall(cells[3]))
    if not order:
        sys.exit(f'{readme}: the Layout table has no rows')
    return order, may_use, tests_use


def layer_of(path, layers):
    """The layer of a path relative to src/ ("delivery/gui/F.h" -> "delivery/gui")."""
    parts = path.split('/')
    if len(parts) < 2 or parts[0] not in layers:
        return None
    if 'gui' in parts[1:-1] and parts[0] + '/gui' in layers:
        return parts[0] + '/gui'
    return parts[0]


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else '.')
    widgets_dir = sys.argv[2] if len(sys.argv) > 2 else ''
    order, may_use, tests_use = read_table(os.path.join(root, 'README.md'))
    layers = set(order)
    src = os.path.join(root, 'src')
    tests = os.path.join(root, 'tests')
    support = os.path.join(tests, 'support')

    missing = sorted(d for d in os.listdir(src)
                     if os.path.isdir(os.path.join(src, d)) and d not in layers)
    problems = [f'src/{d}: a folder the README\'s layer table does not name' for d in missing]

    widget_headers = set()
    if widgets_dir and os.path.isdir(widgets_dir):
        widget_headers = {n for n in os.listdir(widgets_dir) if not n.endswith('.h')}

    forms = {}
    for folder, _, files in os.walk(src):
        for name in files:
            if name.endswith('.ui'):
                rel = os.path.relpath(os.path.join(folder, name), src)
                forms['ui_' + name[:-3] + '.h'] = layer_of(rel, layers)

    def includes(path):
        text = open(path, encoding='utf-8', errors='replace').read()
        found = []
        if path.endswith('.ui'):
            for m in HEADER.finditer(text):
                found.append((text.count('\n', 0, m.start()) + 1, '"', m.group(1).strip()))
        else:
            for m in INCLUDE.finditer(text):
                found.append((text.count('\n', 0, m.start()) + 1, m.group(1), m.group(2)))
        return found

    def target_layer(path, kind, name):
        """(layer, expanded support file or None) of one include."""
        if kind == '<':
            return None, None
        if name in forms:
            return forms[name], None
        if os.path.exists(os.path.join(os.path.dirname(path), name)) and '/' not in name:
            near = os.path.join(os.path.dirname(path), name)
            if near.startswith(support + os.sep):
                return None, near
            return None, None  # a header beside the file: its own layer
        if os.path.exists(os.path.join(support, name)):
            return None, os.path.join(support, name)
        return layer_of(name, layers), None

    support_cache = {}

    def support_layers(path, seen=()):
        """Every layer a helper of tests/support reaches, with where."""
        if path in support_cache:
            return support_cache[path]
        reached = []
        for line, kind, name in includes(path):
            layer, helper = target_layer(path, kind, name)
            if layer:
                reached.append((layer, f'{os.path.relpath(path, root)}:{line}', name))
            elif helper and helper not in seen:
                reached.extend(support_layers(helper, seen + (path,)))
        support_cache[path] = reached
        return reached

    def check(path, own, allowed, widgets_checked=True):
        rel = os.path.relpath(path, root)
        for line, kind, name in includes(path):
            where = f'{rel}:{line}'
            if name.startswith('../') and kind == '"':
                problems.append(f'{where}: "{name}" climbs out of its folder; include it by its layer\'s path')
                continue
            if kind == '<' and widgets_checked and own in WITHOUT_WIDGETS:
                leaf = name.split('/')[-1]
                if name.startswith('QtWidgets/') or leaf in widget_headers:
                    problems.append(f'{where}: <{name}> is a Qt Widgets header in {own}, a layer without widgets')
                continue
            layer, helper = target_layer(path, kind, name)
            reached = [(layer, where, name)] if layer else []
            if helper:
                reached = support_layers(helper)
            for target, at, what in reached:
                if target not in allowed:
                    via = '' if at == where else f' (through {at})'
                    problems.append(f'{where}: "{what}" is of layer {target}{via}, which {own} may not use')

    for folder, _, files in os.walk(src):
        for name in files:
            if not name.endswith(('.h', '.cpp', '.inc', '.ui')):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src)
            own = layer_of(rel, layers)
            if own is None or '/plugins/' in '/' + rel:
                continue  # run-time modules build from platform sources by themselves
            check(path, own, may_use[own] | {own})

    for folder in sorted(os.listdir(tests)):
        base = os.path.join(tests, folder)
        if folder in ('support', 'fixtures') or not os.path.isdir(base):
            continue
        if folder not in layers:
            problems.append(f'tests/{folder}: not a folder of the layer table')
            continue
        own = folder
        allowed = may_use[own] | {own} | tests_use[own]
        if own + '/gui' in layers:
            allowed |= may_use[own + '/gui'] | {own + '/gui'} | tests_use[own + '/gui']
        for sub, _, files in os.walk(base):
            for name in files:
                if name.endswith(('.h', '.cpp')):
                    check(os.path.join(sub, name), own, allowed, widgets_checked=False)

    for p in problems:
        print(p)
    print(f'{len(problems)} includes against the layer table' if problems else 'every include follows the layer table')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
