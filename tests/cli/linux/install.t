Installing and uninstalling, from a build folder of this test's own, so that
no other test's or developer's manifest is written over. Uninstall removes
the files that the last install put down, where it put them, and then the
folders that installs into that root made, once they are empty.

  $ cmake -S "$TRANSCRIPT_HELPERS/../.." -B build -DSTRATEGY_BATCH_TESTS=OFF >/dev/null
  $ cmake --build build >/dev/null
  $ uninstall() { cmake --build build --target uninstall 2>&1 >/dev/null | sed "s|$PWD|.|g"; }
  $ tree() { (cd "$1" && find . -mindepth 1 | sort); }

Two installs into one prefix and one uninstall leave the prefix as it was.

  $ mkdir one
  $ cmake --install build --prefix "$PWD/one" >/dev/null
  $ cmake --install build --prefix "$PWD/one" >/dev/null
  $ tree one
  ./bin
  ./bin/strategy_batch
  ./share
  ./share/doc
  ./share/doc/strategy-batch
  ./share/doc/strategy-batch/changelog.gz
  ./share/doc/strategy-batch/copyright
  ./share/doc/strategy-batch/examples
  ./share/doc/strategy-batch/examples/cases.txt
  ./share/man
  ./share/man/man1
  ./share/man/man1/strategy_batch.1.gz
  $ uninstall
  $ tree one

A staged install over a real one, as a packager makes it: the uninstall
removes the staged files and leaves the real install whole, and its record
of folders too. A DESTDIR given to the uninstall changes nothing, and one
that differs from the install's is named.

  $ mkdir real
  $ cmake --install build --prefix "$PWD/real" >/dev/null
  $ DESTDIR="$PWD/stage" cmake --install build --prefix "$PWD/real" >/dev/null
  $ DESTDIR=elsewhere uninstall
  uninstall: DESTDIR=elsewhere is not where the last install went: it went to DESTDIR ./stage, and that is what is removed
  $ (cd real && find . -type f | sort)
  ./bin/strategy_batch
  ./share/doc/strategy-batch/changelog.gz
  ./share/doc/strategy-batch/copyright
  ./share/doc/strategy-batch/examples/cases.txt
  ./share/man/man1/strategy_batch.1.gz
  $ tree "stage$PWD/real"
  $ cmake --install build --prefix "$PWD/real" >/dev/null
  $ uninstall
  $ tree real

A file of the user's inside a folder that the install made stays, and so
does its folder.

  $ mkdir kept
  $ cmake --install build --prefix "$PWD/kept" >/dev/null
  $ echo mine > kept/share/doc/strategy-batch/notes.txt
  $ uninstall
  $ tree kept
  ./share
  ./share/doc
  ./share/doc/strategy-batch
  ./share/doc/strategy-batch/notes.txt

Those folders stay recorded: once the user has removed the file, uninstall
removes them.

  $ rm kept/share/doc/strategy-batch/notes.txt
  $ uninstall
  $ tree kept

An install into a second prefix from the same build folder is the last:
uninstall removes it, and says that the first prefix still holds the files
of its install. Installing there again and uninstalling leaves that prefix
as it was before its first install.

  $ mkdir first second
  $ cmake --install build --prefix "$PWD/first" >/dev/null
  $ cmake --install build --prefix "$PWD/second" >/dev/null
  $ uninstall
  uninstall: ./first still holds files of an earlier install; its folders stay recorded
  $ tree second
  $ (cd first && find . -type f | sort)
  ./bin/strategy_batch
  ./share/doc/strategy-batch/changelog.gz
  ./share/doc/strategy-batch/copyright
  ./share/doc/strategy-batch/examples/cases.txt
  ./share/man/man1/strategy_batch.1.gz
  $ cmake --install build --prefix "$PWD/first" >/dev/null
  $ uninstall
  $ tree first

A package built in the build folder after an install, whose staging install
writes CMake's manifest anew, changes nothing that uninstall removes.

  $ mkdir packaged
  $ cmake --install build --prefix "$PWD/packaged" >/dev/null
  $ (cd build && cpack -G TGZ >/dev/null)
  $ uninstall
  $ tree packaged

A relative prefix names a folder below the one where cmake --install runs,
and uninstall, from anywhere, removes what the install made there.

  $ mkdir -p relative/prefix
  $ (cd relative && cmake --install ../build --prefix prefix >/dev/null)
  $ uninstall
  $ tree relative
  ./prefix

A folder that the user makes after an uninstall is the user's: the next
uninstall, and an install and uninstall after it, leave it.

  $ mkdir later
  $ cmake --install build --prefix "$PWD/later" >/dev/null
  $ uninstall
  $ mkdir later/bin
  $ uninstall
  $ cmake --install build --prefix "$PWD/later" >/dev/null
  $ uninstall
  $ tree later
  ./bin

Empty folders that were there before the install stay.

  $ mkdir -p before/bin before/share/man/man1
  $ cmake --install build --prefix "$PWD/before" >/dev/null
  $ uninstall
  $ tree before
  ./bin
  ./share
  ./share/man
  ./share/man/man1
