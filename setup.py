"""Builds the Python module `orvane` with the project's CMake build for the running interpreter.

The wheel holds the module and the shared library it links (liborvane.so.0) side by side; the
module finds the library through its $ORIGIN run path, so no LD_LIBRARY_PATH is needed wherever
pip puts the two. ORVANE_BUILD_DIR names a CMake build folder to reuse (it must have been
configured for this interpreter); otherwise the library is built in setuptools' own folder.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE_DIR = pathlib.Path(__file__).resolve().parent
LIBRARY = "liborvane.so.0"


def project_version():
    text = (SOURCE_DIR / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(orvane VERSION (\S+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build_dir = os.environ.get("ORVANE_BUILD_DIR")
        build_dir = (SOURCE_DIR / build_dir if build_dir
                     else pathlib.Path(self.build_temp).resolve() / "cmake")
        if not (build_dir / "CMakeCache.txt").exists():
            generator = ["-G", "Ninja"] if shutil.which("ninja") else []
            subprocess.run(["cmake", "-S", str(SOURCE_DIR), "-B", str(build_dir), *generator,
                            "-DCMAKE_BUILD_TYPE=Release", "-DORVANE_BUILD_TESTS=OFF",
                            "-DORVANE_BUILD_BENCHMARKS=OFF", "-DORVANE_BUILD_PYTHON=ON",
                            f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        jobs = os.environ.get("ORVANE_JOBS", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(build_dir), "--target", "orvane_python",
                        "orvane_python_stub",
                        "-j", jobs], check=True)
        module = build_dir / ("orvane" + sysconfig.get_config_var("EXT_SUFFIX"))
        if not module.exists():
            sys.exit(f"{build_dir} holds no module for {sys.executable} ({module.name}); "
                     "configure it with -DPython3_EXECUTABLE=" + sys.executable)
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(module, target)
        # The library's real file, under the name the module asks for: a wheel keeps no links.
        shutil.copyfile((build_dir / LIBRARY).resolve(), target.parent / LIBRARY)
        stub = build_dir / "orvane.pyi"
        if stub.exists():
            shutil.copyfile(stub, target.parent / "orvane.pyi")


setup(
    version=project_version(),
    # The module is the only thing installed; src/ holds C++, not a package to discover.
    packages=[],
    py_modules=[],
    ext_modules=[Extension("orvane", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)
