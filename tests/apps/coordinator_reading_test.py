"""zid-coordinator's reading commands as a user who may only read the database: the file is
opened read-only, a missing, empty or older file is refused with a message, and nothing on
disk changes (no journal mode switch, no -shm or -wal files). Run by CTest with the program's
path; as root, the commands run as the user nobody (root could write anything)."""

import hashlib
import os
import resource
import shutil
import sqlite3
import stat
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv.pop(1)
SANITIZED = os.environ.get("ZID_SANITIZED") == "ON"


def as_reader(args, limit_bytes=None):
    """Runs zid-coordinator as a user who cannot write the folder or the file."""
    command = [PROGRAM] + args
    if os.geteuid() == 0:
        command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command

    def limit():
        if limit_bytes:
            resource.setrlimit(resource.RLIMIT_AS, (limit_bytes, limit_bytes))

    return subprocess.run(command, capture_output=True, text=True, preexec_fn=limit, timeout=120)


class ReadingCommands(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="zid-reading-")
        self.db = os.path.join(self.dir, "demo.db")
        made = subprocess.run([PROGRAM, "demo", "--db", self.db, "--goods", "20",
                               "--today", "20240115"], capture_output=True, text=True)
        self.assertEqual(made.returncode, 0, made.stderr)

    def tearDown(self):
        os.chmod(self.dir, 0o700)
        shutil.rmtree(self.dir)

    def lock_up(self):
        """Folder and file readable by everyone, writable by nobody."""
        os.chmod(self.db, 0o444)
        os.chmod(self.dir, 0o555)

    def snapshot(self):
        with open(self.db, "rb") as f:
            return sorted(os.listdir(self.dir)), hashlib.sha256(f.read()).hexdigest()

    def test_a_file_it_may_only_read_is_queried_and_left_as_it_was(self):
        for mode in ("wal", "delete"):
            c = sqlite3.connect(self.db)
            c.execute("pragma journal_mode=" + mode)
            c.close()
            self.lock_up()
            before = self.snapshot()
            for args in (["query", "--db", self.db, "select count(*) n from tbbmda"],
                         ["price", "--db", self.db, "--goods", "01010001", "--dept", "0001",
                          "--at", "2024-01-16 01:30"]):
                done = as_reader(args)
                self.assertEqual(done.returncode, 0, mode + ": " + done.stderr)
            self.assertEqual(self.snapshot(), before, mode)
            with open(self.db, "rb") as f:
                header = f.read(20)
            self.assertEqual(header[18], 2 if mode == "wal" else 1, mode)
            os.chmod(self.dir, 0o755)
            os.chmod(self.db, 0o644)

    def test_missing_empty_and_older_files_are_refused_with_a_message(self):
        older = os.path.join(self.dir, "older.db")
        shutil.copy(self.db, older)
        c = sqlite3.connect(older)
        current = c.execute("pragma user_version").fetchone()[0]
        c.execute("pragma user_version=2")
        c.commit()
        c.close()
        open(os.path.join(self.dir, "empty.db"), "wb").close()
        self.lock_up()
        cases = {
            "missing.db": "错误: 数据库文件 %s 不存在",
            "empty.db": "错误: %s: 该文件不是本系统的数据库（没有本系统的表）",
            "older.db": "错误: %s: 数据库版本 2 低于本程序的版本 " + str(current) +
                        "，只读命令不能升级它；请先用读写方式打开一次",
        }
        before = self.snapshot()
        for name, message in cases.items():
            path = os.path.join(self.dir, name)
            for command in ("query", "price"):
                args = [command, "--db", path]
                args += ["select 1"] if command == "query" else [
                    "--goods", "01010001", "--dept", "0001", "--at", "2024-01-16 01:30"]
                done = as_reader(args)
                self.assertEqual(done.returncode, 1, name)
                self.assertEqual(done.stderr.strip(), message % path, name)
        self.assertEqual(self.snapshot(), before)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "missing.db")))

    @unittest.skipIf(SANITIZED, "the sanitizers reserve more address space than the limit")
    def test_an_oversize_result_is_refused_within_a_memory_limit(self):
        # Five million rows took 1.5 GB and ended in std::bad_alloc.
        self.lock_up()
        done = as_reader(["query", "--db", self.db,
                          "with recursive r(n) as (select 1 union all select n+1 from r "
                          "limit 5000000) select n, 'goods ' || n from r"],
                         limit_bytes=512 * 1024 * 1024)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.strip(), "查询结果超过 1000000 行，请缩小查询范围")


if __name__ == "__main__":
    unittest.main()
