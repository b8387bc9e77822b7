#!/usr/bin/python3
"""The layer check reports each include that crosses a layer, naming file and line."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import check_layers  # noqa: E402


class CheckLayersTest(unittest.TestCase):
    def tree(self, files):
        root = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text, encoding="utf-8")
        return root

    def test_each_crossing_is_named_by_file_and_line(self):
        root = self.tree({
            "src/platform/variant.h": '#include <string>\n#include "common/settings.h"\n',
            "src/common/a.cpp": '#include "protocol/requests.h"\n#include "grids/db_grid.h"\n',
            "src/tenorprice/rules/r.cpp": '#include "common/x.h"\n#include "tenorprice/tenor_price.h"\n',
            "coordinator/c.cpp": '#include "protocol/bill_array.h"\n#include "tenorprice/x.h"\n',
            "src/script/s.cpp": '#include "coordinator/testing/setup_sql.h"\n#include "common/settings.h"\n',
            "src/lookup/l.cpp": '#include <QString>\n#include <sqlite3.h>\n',
            "src/qt/q.cpp": '#include <QWidget>\n#include "platform/form.h"\n',
            "apps/host/h.cpp": '#include "host_window.h"\n#include "tenorprice/x.h"\n',
            "apps/host/host_window.h": "",
            "src/remote/r.cpp": '#include <grpcpp/channel.h>\n#include <sodium.h>\n'
                                '#include "coordinator/schema.h"\n',
            "src/script/n.cpp": '#include <grpcpp/server.h>\n#include "server/server.h"\n',
        })
        self.assertEqual(check_layers.check(root), [
            'apps/host/h.cpp:2: includes "tenorprice/x.h", which apps/host/ may not use',
            'coordinator/c.cpp:2: includes "tenorprice/x.h", which coordinator/ may not use',
            'src/common/a.cpp:2: includes "grids/db_grid.h", which src/common/ may not use',
            "src/lookup/l.cpp:1: includes <QString>: Qt belongs to src/qt/ and apps/host/ only",
            "src/lookup/l.cpp:2: includes <sqlite3.h>: SQLite belongs to coordinator/ only",
            'src/platform/variant.h:2: includes "common/settings.h", which src/platform/ may not use',
            "src/remote/r.cpp:2: includes <sodium.h>: libsodium belongs to src/server/ only",
            'src/remote/r.cpp:3: includes "coordinator/schema.h", which src/remote/ may not use',
            "src/script/n.cpp:1: includes <grpcpp/server.h>: gRPC belongs to src/server/ and "
            "src/remote/ and proto/ only",
            'src/script/s.cpp:2: includes "common/settings.h", which src/script/ may not use',
            'src/tenorprice/rules/r.cpp:2: includes "tenorprice/tenor_price.h", which '
            'src/tenorprice/rules/ may not use',
        ])

    def test_the_project_keeps_its_layers(self):
        root = pathlib.Path(__file__).resolve().parents[2]
        self.assertEqual(check_layers.check(root), [])


if __name__ == "__main__":
    unittest.main()
