"""The loading rule of bindings/joydrv.py, run by this machine's Python,
which cannot load a Windows DLL: which file the module picks for each
pointer size and each way of naming it, and what it says when the file is
missing. The declarations themselves are held to the export table by the
native example_declarations_test, and the calls run under Wine through the
Python example's checks.

    python3 loading_test.py BINDINGS_DIR
"""
import ctypes  # noqa: F401 (imported before the pointer size is faked)
import importlib.util
import os
import shutil
import sys
import tempfile
import unittest

BINDINGS = os.path.abspath(sys.argv.pop(1))


def load_module(folder, bits):
    """Imports a copy of joydrv.py from FOLDER as a Python of BITS bits would."""
    import struct
    real = struct.calcsize
    struct.calcsize = lambda f: bits // 8 if f == "P" else real(f)
    try:
        spec = importlib.util.spec_from_file_location("joydrv", os.path.join(folder, "joydrv.py"))
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        return module
    finally:
        struct.calcsize = real


class Loading(unittest.TestCase):
    def setUp(self):
        # A ZIP's layout: bindings/joydrv.py beside bin/.
        self.root = tempfile.mkdtemp()
        self.bindings = os.path.join(self.root, "bindings")
        self.bin = os.path.join(self.root, "bin")
        os.makedirs(self.bindings)
        os.makedirs(self.bin)
        shutil.copy(os.path.join(BINDINGS, "joydrv.py"), self.bindings)

    def tearDown(self):
        shutil.rmtree(self.root)

    def touch(self, *parts):
        path = os.path.join(self.root, *parts)
        open(path, "wb").close()
        return path

    def test_each_size_picks_its_own_driver(self):
        for bits, name in ((32, "joydrv32.dll"), (64, "joydrv64.dll")):
            with self.subTest(bits=bits):
                self.assertEqual(load_module(self.bindings, bits).DLL_NAME, name)

    def test_full_paths_in_order(self):
        # (files present, path given, file expected)
        rows = [
            ("beside the module first", ["bindings/joydrv32.dll", "bin/joydrv32.dll"], None,
             "bindings/joydrv32.dll"),
            ("then the ZIP's bin", ["bin/joydrv32.dll"], None, "bin/joydrv32.dll"),
            ("a file given", ["bin/other.dll"], "bin/other.dll", "bin/other.dll"),
            ("a folder given", ["bin/joydrv32.dll"], "bin", "bin/joydrv32.dll"),
        ]
        module = load_module(self.bindings, 32)
        for label, files, given, wanted in rows:
            with self.subTest(label):
                for f in files:
                    self.touch(*f.split("/"))
                path = module.dll_path(os.path.join(self.root, given) if given else None)
                self.assertTrue(os.path.isabs(path), path)
                self.assertEqual(path, os.path.join(self.root, *wanted.split("/")))
                for f in files:
                    os.remove(os.path.join(self.root, *f.split("/")))

    def test_missing_driver_is_said_in_words(self):
        module = load_module(self.bindings, 64)
        with self.assertRaises(FileNotFoundError) as caught:
            module.dll_path()
        message = str(caught.exception)
        self.assertIn("joydrv64.dll not found (this Python is 64-bit)", message)
        self.assertIn(os.path.join(self.bindings, "joydrv64.dll"), message)
        self.assertIn(os.path.join(self.bin, "joydrv64.dll"), message)
        with self.assertRaises(FileNotFoundError):
            module.dll_path(os.path.join(self.root, "nowhere", "joydrv64.dll"))


if __name__ == "__main__":
    unittest.main()
