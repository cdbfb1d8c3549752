/*
 * Checks file replacement on a real file system: content, permission bits, the error text and what
 * remains in the folder afterwards. Each test works in its own temporary folder and lists it at
 * the end, because a leftover temporary or a wrongly deleted neighbour shows only there. Writers
 * that died or still run are imitated by files with the temporary mark in their names, the running
 * ones with a lock held on them.
 */
#include "core/services/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a check for empty
// content needs a second one that the file exists.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives the permission bits only. A failed stat gives 0xFFFF, which no masked mode can equal, so a
// missing file never passes a comparison.
unsigned Mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0xFFFF;
}

// Hidden files are included so that a temporary with a leading dot would show too; folders are not
// listed. The case-sensitive sort puts "PASS" before "base.zdb".
QStringList FilesIn(const QString& dir)
{
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    names.sort(Qt::CaseSensitive);
    return names;
}

}   // namespace

TEST(AtomicFile, ReplacesContentAndSetsOwnerOnlyMode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.zdb");
    // Fixes the mask so that the mode of an ordinary new file is known: 0666 without 022 is 0644,
    // whatever the shell had set.
    const mode_t oldMask = ::umask(022);

    ASSERT_TRUE(WriteFileAtomic(path, "first"));
    EXPECT_EQ(ReadAll(path), "first");
    EXPECT_EQ(Mode(path), 0644u);

    ASSERT_TRUE(WriteFileAtomic(path, "second", true));   // an existing readable file is narrowed
    EXPECT_EQ(ReadAll(path), "second");
    EXPECT_EQ(Mode(path), 0600u);

    const QString fresh = dir.filePath("PASS");
    // The length is given because the first byte is NUL; without it the array would end before it
    // began.
    ASSERT_TRUE(WriteFileAtomic(fresh, QByteArray("\x00\xFF", 2), true));
    EXPECT_EQ(ReadAll(fresh), QByteArray("\x00\xFF", 2));
    EXPECT_EQ(Mode(fresh), 0600u);

    ASSERT_TRUE(WriteFileAtomic(fresh, QByteArray()));
    EXPECT_EQ(ReadAll(fresh), QByteArray());
    // Also proves that the empty file exists, since Mode would give 0xFFFF for a missing one.
    EXPECT_EQ(Mode(fresh), 0600u);   // a plain rewrite keeps the owner-only mode

    ::umask(oldMask);
    // No temporary file is left beside the targets.
    EXPECT_EQ(FilesIn(dir.path()), QStringList({"PASS", "base.zdb"}));
}

TEST(AtomicFile, FailureLeavesTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString old = dir.filePath("old.zqc");
    ASSERT_TRUE(WriteFileAtomic(old, "good data"));

    struct TCase {
        const char* Name;
        QString Path;
    };
    // Each path fails for its own reason: no folder to write into, a plain file where a folder is
    // needed, and a folder that a file cannot replace.
    std::vector<TCase> cases = {
        {"missing parent", dir.filePath("nope/sub/file.zqc")},
        {"parent is a file", old + "/file.zqc"},
        {"target is a folder", dir.path()},
    };
    QDir(dir.path()).mkdir("ro");
    const QString roFile = dir.filePath("ro/settings.ini");
    // Written while the folder still allows it; the permissions are taken away only afterwards.
    ASSERT_TRUE(WriteFileAtomic(roFile, "kept"));
    const bool root = ::geteuid() == 0;   // permissions do not stop root
    if (!root) {
        // Without the write bit no entry can be created or renamed in the folder, although the
        // file inside stays writable itself.
        ASSERT_TRUE(QFile::setPermissions(dir.filePath("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        cases.push_back({"read-only folder", roFile});
    }

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QString error;
        EXPECT_FALSE(WriteFileAtomic(c.Path, "new data", false, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(ReadAll(old), "good data");
    EXPECT_EQ(ReadAll(roFile), "kept");
    // The missing parent folders must not be created on the way to the failure.
    EXPECT_FALSE(QFile::exists(dir.filePath("nope")));
    // The write bit is given back so that the temporary folder can be deleted with its content at
    // the end.
    QFile::setPermissions(dir.filePath("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(FilesIn(dir.filePath("ro")), QStringList({"settings.ini"}));
}

TEST(AtomicFile, EnsureDirCreatesAndNarrows)
{
    QTemporaryDir dir;
    // Three missing levels, to be made in one call.
    const QString nested = dir.filePath("a/b/c");
    EXPECT_TRUE(EnsureDir(nested));
    EXPECT_TRUE(QFileInfo(nested).isDir());

    const QString secret = dir.filePath("a/secret");
    EXPECT_TRUE(EnsureDir(secret, true));
    EXPECT_EQ(Mode(secret), 0700u);
    // Widens the folder to 0705, so the 0700 seen below can only come from the second call.
    ASSERT_TRUE(QFile::setPermissions(secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
    EXPECT_TRUE(EnsureDir(secret, true));   // an existing folder is narrowed too
    EXPECT_EQ(Mode(secret), 0700u);

    EXPECT_FALSE(EnsureDir(QString()));
    ASSERT_TRUE(WriteFileAtomic(dir.filePath("file"), "x"));
    // A plain file stands in the middle of the path, so no folder can be made below it.
    EXPECT_FALSE(EnsureDir(dir.filePath("file/sub")));
}

TEST(AtomicFile, TemporaryOfAKilledWriteIsRemovedAtTheNextWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zdparamix.ini");
    // Writes the file directly and closes it on return, so no lock remains and it looks like the
    // leavings of a dead writer.
    const auto leave = [&](const QString& name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("complete but never renamed");
    };
    leave("zdparamix.ini.zdtmp-Ab12Cd"); // ours, its writer gone
    leave("zdparamix.ini.zdtmp-Ef34Gh"); // ours, its writer still writing
    leave("zdparamix.ini.bak");          // not ours
    leave("other.ini.zdtmp-Ab12Cd");     // another file's
    // A flock lock belongs to the open file, not to the process, so this descriptor holds off
    // another open of the same file even within this test.
    const int live = ::open(QFile::encodeName(dir.filePath("zdparamix.ini.zdtmp-Ef34Gh")).constData(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    // Runs while the lock is held; closing the descriptor first would make the live temporary look
    // abandoned.
    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    ::close(live);
    EXPECT_EQ(ReadAll(path), "new");
    // Only the unlocked temporary of this very target is gone.
    EXPECT_EQ(FilesIn(dir.path()), QStringList({"other.ini.zdtmp-Ab12Cd", "zdparamix.ini", "zdparamix.ini.bak",
                                                "zdparamix.ini.zdtmp-Ef34Gh"}));
}

// The start-up sweep takes every stale temporary of the writer from a folder,
// whatever file it was for, and nothing else.
TEST(AtomicFile, SweepRemovesOnlyStaleMarkedTemporaries)
{
    QTemporaryDir dir;
    const auto leave = [&](const QString& name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    };
    // Two different targets, so the sweep cannot depend on one file name; six digits alone are a
    // valid ending as well.
    const QStringList stale = {"0250000-EEULOCK-01.02.2026-101010.zqc.zdtmp-Ab12Cd", "x.zdtmp-000000"};
    const QStringList kept = {
        "live.zqc.zdtmp-Ef34Gh",     // its writer still holds the lock
        "a.zdtmp-Ab12C",             // five characters
        "a.zdtmp-Ab12Cde",           // seven
        "a.zdtmp-Ab1-Cd",            // not a letter or digit
        ".zdtmp-Ab12Cd",             // no file name before the mark
        "a.zdtmp-Ab12Cd.zqc",        // the mark is not at the end
        "a.tmp-Ab12Cd",              // another mark
        "notes.txt",
    };
    for (const QString& name : stale + kept)
        leave(name);
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub.zdtmp-Ab12Cd")); // a folder is never ours
    // The lock must be in place before the sweep, or this file would count as stale.
    const int live = ::open(QFile::encodeName(dir.filePath("live.zqc.zdtmp-Ef34Gh")).constData(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // A link to a file elsewhere is not followed and not removed.
    QTemporaryDir elsewhere;
    // The target lies in another folder, so following the link would show as a file missing there.
    const QString target = elsewhere.filePath("target");
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(target, dir.filePath("link.zdtmp-Ab12Cd")));

    // The result counts the files removed, here 2; the link, the folder and the locked file do not
    // add to it.
    EXPECT_EQ(RemoveStaleTemporariesIn(dir.path()), int(stale.size()));
    ::close(live);
    // The listing includes links to files, so the link joins the expected names, which are then
    // sorted the way FilesIn sorts. The folder is not listed and is checked separately.
    QStringList expected = kept;
    expected << "link.zdtmp-Ab12Cd";
    expected.sort(Qt::CaseSensitive);
    EXPECT_EQ(FilesIn(dir.path()), expected);
    EXPECT_TRUE(QFileInfo(dir.filePath("sub.zdtmp-Ab12Cd")).isDir());
    EXPECT_TRUE(QFile::exists(target));
}
