"""A client we did not write uses the network service from coordinator.proto alone: stubs
generated at test time with protoc and grpc_python_plugin, values read with Python's own
MessagePack. It logs in, asks the server's date, runs a QueryData and asks a price in effect.
Run by CTest with zid-coordinator's path and the folder of coordinator.proto."""

import importlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import grpc
import msgpack

from server_process import Served

PROGRAM, PROTO_DIR = sys.argv.pop(1), sys.argv.pop(1)


def generate_stubs(folder):
    subprocess.run(["protoc", "-I", PROTO_DIR, "--python_out=" + folder,
                    "--grpc_python_out=" + folder,
                    "--plugin=protoc-gen-grpc_python=/usr/bin/grpc_python_plugin",
                    os.path.join(PROTO_DIR, "coordinator.proto")], check=True)
    sys.path.insert(0, folder)
    return (importlib.import_module("coordinator_pb2"),
            importlib.import_module("coordinator_pb2_grpc"))


def read_packet(data):
    """A data packet: [ "ZIDP", 1, fields, rows ] (docs/datapacket.md)."""
    magic, version, fields, rows = msgpack.unpackb(data, raw=False)
    assert (magic, version) == ("ZIDP", 1)
    return [f[0] for f in fields], rows


class ForeignClient(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="zid-foreign-")
        cls.pb, cls.rpc = generate_stubs(cls.dir)
        cls.db = os.path.join(cls.dir, "demo.db")
        subprocess.run([PROGRAM, "demo", "--db", cls.db, "--goods", "20", "--today", "20240115"],
                       check=True, capture_output=True)
        cls.server = Served(PROGRAM, cls.db, "--login-delay-ms", "10").start()
        cls.channel = grpc.insecure_channel(cls.server.address)
        cls.stub = cls.rpc.CoordinatorStub(cls.channel)

    @classmethod
    def tearDownClass(cls):
        cls.channel.close()
        cls.server.stop()
        shutil.rmtree(cls.dir)

    def login(self, employee="8001", password="demo8001"):
        reply = self.stub.Login(self.pb.LoginRequest(employee=employee, password=password),
                                timeout=30)
        return reply, (("zid-session", reply.session),)

    def test_log_in_date_query_and_price(self):
        reply, session = self.login()
        self.assertTrue(reply.ok, reply.messages)
        self.assertEqual(reply.employee_name, "张建国")

        today = self.stub.GetCurDate(self.pb.Empty(), metadata=session, timeout=10)
        self.assertEqual((today.ok, today.text), (True, "20240115"))
        self.assertEqual(self.stub.GetDBType(self.pb.Empty(), metadata=session).text, "SQLSERVER")

        rows = self.stub.QueryData(self.pb.QueryRequest(
            sql="select top 2 f_zybm, f_zymc from tbzyda order by f_zybm"), metadata=session)
        self.assertTrue(rows.ok, rows.messages)
        self.assertEqual(read_packet(rows.packet),
                         (["f_zybm", "f_zymc"], [["8001", "张建国"], ["8002", "李秀英"]]))

        # The demo's executed bill sets night prices from 22:00 to 02:00 in store 0001.
        goods = read_packet(self.stub.QueryData(self.pb.QueryRequest(
            sql="select top 1 f_spbm from tbxsxljg where f_bmbm='0001' order by f_id"),
            metadata=session).packet)[1][0][0]
        price = self.stub.PriceInEffect(self.pb.PriceRequest(
            goods=goods, dept="0001", date="20240116", time="0130"), metadata=session)
        self.assertTrue(price.ok, price.messages)
        self.assertTrue(price.limited)
        self.assertEqual((price.start_time, price.end_time, price.bill_no),
                         ("2200", "0200", "0000000001"))
        self.assertLess(price.price, price.sale_price)

    def test_refusals_are_clear_texts(self):
        wrong, _ = self.login(password="guess")
        self.assertFalse(wrong.ok)
        self.assertEqual(list(wrong.messages), ["职员编码或密码不正确"])

        with self.assertRaises(grpc.RpcError) as no_session:
            self.stub.GetCurDate(self.pb.Empty(), timeout=10)
        self.assertEqual(no_session.exception.code(), grpc.StatusCode.UNAUTHENTICATED)
        self.assertIn("请重新登录", no_session.exception.details())

        _, session = self.login()
        hashes = self.stub.QueryData(self.pb.QueryRequest(sql="select * from tbZidPassword"),
                                     metadata=session)
        self.assertFalse(hashes.ok)
        self.assertIn("查询不能读取", hashes.messages[0])

        # The operator who acts is the session's.
        other = self.stub.CallProc(self.pb.CallProcRequest(
            code=7, data=msgpack.packb("0\t8002")), metadata=session)
        self.assertFalse(other.ok)
        self.assertEqual(list(other.messages),
                         ["请求中的操作员 8002 不是登录的职员 8001，请求被拒绝"])


    def test_fixext_values_of_a_standard_encoder(self):
        # Python's MessagePack writes an ext of 1, 2, 4, 8 or 16 bytes in its fixext form.
        _, session = self.login()
        values = [msgpack.ExtType(2, msgpack.packb([0, [None]])),            # 4 bytes
                  msgpack.ExtType(2, msgpack.packb([0, [1, 2, 3, 4, 5]])),   # 8 bytes
                  msgpack.ExtType(2, msgpack.packb([0, ["abcdefghijkl"]])),  # 16 bytes
                  msgpack.ExtType(3, msgpack.packb(["ZIDP", 1, [["a", 3, 0]], [[5]]]))]
        for value in values:
            data2 = msgpack.packb(value)
            self.assertIn(data2[0], (0xd6, 0xd7, 0xd8))
            # The goods of 8001's departments: Data2 in, the goods array out.
            reply = self.stub.CallProc2(self.pb.CallProc2Request(
                code=12, data1=msgpack.packb("01010001\t3\t8001"), data2=data2),
                metadata=session, timeout=30)
            self.assertTrue(reply.ok, reply.messages)
            goods = msgpack.unpackb(reply.data2, raw=False)
            self.assertIsInstance(goods, msgpack.ExtType)

if __name__ == "__main__":
    unittest.main()
