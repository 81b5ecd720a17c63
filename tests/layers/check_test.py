#!/usr/bin/env python3
"""The layer check (scripts/layers) on the real tree and on small trees.

   check_test.py SCRIPT SOURCE_ROOT
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None
ROOT = None

# Two layers, low below high, one library each; high depends on low.
BASE = {
    'src/CMakeLists.txt': 'ormhold_layer(bottom low)\normhold_layer(top high side)\n',
    'src/low/CMakeLists.txt': 'ormhold_subsystem(low)\n',
    'src/low/Low.h': '#pragma once\n',
    'src/low/Low.cpp': '#include "low/Low.h"\n',
    'src/high/CMakeLists.txt': 'ormhold_subsystem(high DEPENDS low)\n',
    'src/high/High.h': '#pragma once\n#include "low/Low.h"\n',
    'src/high/High.cpp': '#include "high/High.h"\n',
    'src/side/CMakeLists.txt': 'ormhold_subsystem(side PRIVATE low)\n',
    'src/side/Side.h': '#pragma once\n',
    'src/side/Side.cpp': '#include "side/Side.h"\n#include "low/Low.h"\n',
}


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return done.returncode, done.stderr


class LayerCheckTest(unittest.TestCase):
    def test_the_real_tree_keeps_its_layers(self):
        done = subprocess.run([sys.executable, SCRIPT, ROOT], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_a_well_layered_tree_passes(self):
        code, err = run(BASE)
        self.assertEqual(code, 0, err)

    def test_each_break_of_the_stack_fails_with_its_place(self):
        cases = [
            ('an upward include',
             {'src/low/Low.cpp': '#include "low/Low.h"\n#include "high/High.h"\n'},
             ['src/low/Low.cpp:2: includes high/High.h',
              'bottom layer (library low) reaches up to top layer (library high)']),
            ('an upward include from a header',
             {'src/low/Low.h': '#pragma once\n#include "side/Side.h"\n'},
             ['src/low/Low.h:2', 'reaches up to top layer (library side)']),
            ('an include of a neighbour without a dependency',
             {'src/high/High.cpp': '#include "high/High.h"\n#include "side/Side.h"\n'},
             ['src/high/High.cpp:2: includes side/Side.h',
              'top layer (library high) does not depend on top layer (library side)']),
            ('a header exposing a private dependency',
             {'src/side/Side.h': '#pragma once\n#include "low/Low.h"\n'},
             ['src/side/Side.h:2', 'does not name in its DEPENDS bottom layer (library low)']),
            ('a dependency on a higher layer',
             {'src/low/CMakeLists.txt': 'ormhold_subsystem(low DEPENDS high)\n'},
             ['bottom layer (library low) depends on top layer (library high) above it']),
            ('a cycle within a layer',
             {'src/high/CMakeLists.txt': 'ormhold_subsystem(high DEPENDS low side)\n',
              'src/side/CMakeLists.txt': 'ormhold_subsystem(side DEPENDS high)\n'},
             ['cycle: high -> side -> high']),
            ('a library on no layer',
             {'src/extra/CMakeLists.txt': 'ormhold_subsystem(extra)\n'},
             ['library extra is on no layer']),
            ('an upward link list, which no longer exists',
             {'src/low/CMakeLists.txt': 'ormhold_subsystem(low UPWARD high)\n'},
             ['src/low/CMakeLists.txt: library low names UPWARD, which is no keyword']),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                code, err = run({**BASE, **change})
                self.assertEqual(code, 1, err)
                for text in expected:
                    self.assertIn(text, err)

    def test_a_file_belongs_to_the_longest_sources_entry(self):
        # low/Service.h is the library service's, on the bottom layer with
        # low, so low may include it once low depends on it; high/Up.h is
        # claimed by the lower library too.
        tree = {**BASE,
                'src/CMakeLists.txt': 'ormhold_layer(bottom service low)\normhold_layer(top high side)\n',
                'src/low/CMakeLists.txt': 'ormhold_subsystem(service SOURCES low/Service.h high/Up.h)\n'
                                          'ormhold_subsystem(low DEPENDS service)\n',
                'src/low/Service.h': '#pragma once\n#include "high/Up.h"\n',
                'src/high/Up.h': '#pragma once\n'}
        code, err = run(tree)
        self.assertEqual(code, 0, err)
        tree['src/low/CMakeLists.txt'] = ('ormhold_subsystem(service SOURCES low/Service.h)\n'
                                          'ormhold_subsystem(low DEPENDS service)\n')
        code, err = run(tree)
        self.assertEqual(code, 1, err)
        self.assertIn('src/low/Service.h:2: includes high/Up.h: bottom layer (library service) '
                      'reaches up to top layer (library high)', err)


# The C library's generators and the platform's entropy: a draw from any of
# them gives a different game on another machine. The game draws from its
# own C runtime stream (platform/os/CRand.h) or its named streams.
FOREIGN_DRAWS = re.compile(r'(?<![\w:.>])(?:std::|::)?s?rand\s*\(|\bstd::s?rand\b|random_device|'
                           r'\b(?:drand48|lrand48|rand_r|random)\s*\(\s*\)')


def foreign_draws(root):
    found = []
    for folder, dirs, files in os.walk(os.path.join(root, 'src')):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(('.cpp', '.c', '.h', '.inl')):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    code = line.split('//', 1)[0]
                    if FOREIGN_DRAWS.search(code):
                        found.append('%s:%d: %s' % (os.path.relpath(path, root), number, line.strip()))
    return found


class RandomDrawTest(unittest.TestCase):
    def test_no_code_draws_from_the_c_library_or_the_platform(self):
        self.assertEqual(foreign_draws(ROOT), [])

    def test_the_check_sees_each_foreign_draw(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, 'src'))
            lines = ['int a = std::rand() % 3;', 'srand(7);', 'x = rand();', 'std::random_device d;',
                     'y = ::rand();', 'int b = os::CRand() % 3;', 'os::CSRand(1);', '// rand() in a note',
                     'gGameRand.NextU32(); RandGameInt(3); operand(2);']
            with open(os.path.join(root, 'src', 'Draws.cpp'), 'w', encoding='utf-8') as f:
                f.write('\n'.join(lines) + '\n')
            self.assertEqual([hit.split(': ', 1)[0] for hit in foreign_draws(root)],
                             ['src/Draws.cpp:%d' % n for n in (1, 2, 3, 4, 5)])


if __name__ == '__main__':
    SCRIPT, ROOT = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
