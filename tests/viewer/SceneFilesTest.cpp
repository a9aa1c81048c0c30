// Scene and project files: what loads, what is refused and how the refusal names the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "tests/support/FaultSweep.h"
#include "viewer/scene/DurableFile.h"
#include "viewer/scene/GuidText.h"
#include "viewer/scene/InputFile.h"
#include "viewer/scene/ProjectFile.h"
#include "viewer/scene/SceneJson.h"

using namespace viewer;

namespace {
// An object's full name is its layer's name, a dot and its own name, so the box here is looked up
// as "场景.建筑.1号楼". The layer names contain dots themselves, which gives the name checks some
// leading parts to try. The pipe class refers to its layer by the complete dotted name.
const char* kScene = R"({
  "name": "t", "gridIndex": true,
  "layers": [
    {"name": "场景.建筑", "objects": [
      {"name": "1号楼", "kind": "box", "position": [0, 0], "size": [10, 10, 30],
       "properties": [["层数", "10"], ["用途", "住宅"]]}]},
    {"name": "场景.管线.雨水", "objects": [
      {"name": "干管", "kind": "pipe", "points": [[0, 0, -2], [10, 0, -2]], "radius": 0.5}]}
  ],
  "viewpoints": [{"name": "东门", "eye": [1, 2, 3], "target": [0, 0, 0]}],
  "paths": [{"name": "环线", "seconds": 4, "keys": [{"eye": [0,0,5], "target": [1,0,0]},
                                                  {"eye": [5,0,5], "target": [6,0,0]}]}],
  "pipeClasses": [{"name": "雨水", "layers": ["场景.管线.雨水"]}]
})";
}  // namespace

// The parse is asserted rather than expected, because the later lines dereference what the lookups
// return and would have nothing to work on after a refusal.
TEST(SceneJson, ReadsLayersObjectsViewpointsPathsAndClasses) {
    Scene s;
    std::string error;
    ASSERT_TRUE(ParseScene(kScene, "t.json", &s, &error)) << error;
    EXPECT_TRUE(s.gridIndex);
    // The lookup returns a pointer that is null for an unknown name, so this one is asserted
    // before the next line binds a reference to it. The lookups of the pipe, viewpoint and path
    // below are dereferenced directly: if one of those names stopped resolving, the test would
    // crash there instead of reporting a failed expectation.
    ASSERT_NE(s.FindObject("场景.建筑.1号楼"), nullptr);
    const SceneObject& b = *s.FindObject("场景.建筑.1号楼");
    EXPECT_EQ(b.size.z, 30);
    ASSERT_EQ(b.properties.size(), 2u);
    EXPECT_EQ(b.properties[0].first, "层数");  // file order, not sorted
    EXPECT_EQ(s.FindObject("场景.管线.雨水.干管")->kind, ObjectKind::kPipe);
    EXPECT_EQ(s.FindViewpoint("东门")->eye.z, 3);
    EXPECT_EQ(s.FindPath("环线")->keys.size(), 2u);
    ASSERT_EQ(s.pipeClasses.size(), 1u);
    EXPECT_EQ(s.pipeClasses[0].layers[0], "场景.管线.雨水");
    // Layers, objects and leading parts of layer names are names; partial words are not.
    for (const char* known : {"场景", "场景.管线", "场景.建筑", "场景.建筑.1号楼"})
        EXPECT_TRUE(s.NamesSomething(known)) << known;
    // Names match from the front and in whole dotted parts. "场" and "场景.建" break off inside a
    // part, "建筑" is a real part but lacks its leading "场景", and the empty name matches nothing.
    for (const char* unknown : {"", "场", "场景.建", "场景.建筑.2号楼", "建筑"})
        EXPECT_FALSE(s.NamesSomething(unknown)) << unknown;
}

// Each row is one refused document. Besides the wording, the rows pin down how a message locates
// the fault: list positions count from 0, and an object's own name follows in brackets, as in
// "layers[0].objects[0] (x).position". Changing that form in the parser means changing these rows.
TEST(SceneJson, BadScenesAreRefusedWithTheFileAndTheFault) {
    struct Case {
        const char* json;
        // A piece of the message, not the whole of it. The loop checks the file name at the front
        // separately, so a row can quote just the part that matters to it.
        const char* fault;
    } cases[] = {
        {"{\"layers\": [", "bad.json: line 1"},
        {"[]", "bad.json: the scene must be a JSON object"},
        {"{}", "\"layers\" must be a list"},
        {R"({"layers": [{"objects": []}]})", "layers[0]: \"name\" is missing"},
        {R"({"layers": [{"name": "a", "objects": [{"name": "x", "kind": "tower"}]}]})",
         "unknown kind \"tower\""},
        {R"({"layers": [{"name": "a", "objects": [{"name": "x", "kind": "box", "position": [0,0], "size": [1,1,0]}]}]})",
         "\"size\" must be positive"},
        {R"({"layers": [{"name": "a", "objects": [{"name": "x", "kind": "road", "points": [[0,0]]}]}]})",
         "at least 2 points"},
        {R"({"layers": [{"name": "a", "objects": [{"name": "x", "kind": "pipe", "points": [[0,0],["a",1]]}]}]})",
         "coordinates must be numbers"},
        {R"({"layers": [{"name": "a"}, {"name": "a"}]})", "\"a\" is used twice"},
        {R"({"layers": [], "pipeClasses": [{"name": "雨水", "layers": ["无"]}]})",
         "no layer \"无\""},
        {R"({"layers": [], "paths": [{"name": "p", "keys": [{"eye": [0,0], "target": [0,0]}]}]})",
         "at least 2 keys"},
        {R"({"layers": [], "ground": {"color": "green-ish"}})", "\"color\" must be a colour"},
        // Numbers the view cannot show: a ground of 1e18 m would draw grid lines for ever.
        {R"({"layers": [], "ground": {"width": 0}})",
         "ground: \"width\" must be positive and at most 20000"},
        {R"({"layers": [], "ground": {"depth": -300}})", "ground: \"depth\" must be positive"},
        {R"({"layers": [], "ground": {"width": 1e18}})", "ground: \"width\" must be positive"},
        {R"({"layers": [], "ground": 400})", "ground: must be an object"},
        {R"({"layers": [], "holeRadius": 0})", "scene: \"holeRadius\" must be positive"},
        {R"({"layers": [], "gridIndex": "yes"})", "scene: \"gridIndex\" must be true or false"},
        {R"({"layers": [{"name": "a", "objects": [{"name": "x", "position": [1e18, 0], "size": [1,1,1]}]}]})",
         "layers[0].objects[0] (x).position: point coordinates must be from -100000 to 100000"},
        {R"({"layers": [{"name": "a", "objects": [{"name": "x", "position": [0,0], "size": [1,1,20000]}]}]})",
         "(x): \"size\" must be positive and at most 10000"},
        {R"({"layers": [{"name": "a", "objects": [{"name": "r", "kind": "road", "points": [[0,0],[1,0]], "width": 0}]}]})",
         "(r): \"width\" must be positive"},
        {R"({"layers": [{"name": "a", "objects": [{"name": "p", "kind": "pipe", "points": [[0,0],[1,0]], "radius": -1}]}]})",
         "(p): \"radius\" must be positive"},
        {R"({"layers": [{"name": "a", "objects": [{"name": "p", "kind": "road", "points": 5}]}]})",
         "(p): \"points\" must be a list"},
        // Shapes the format forbids.
        {R"({"layers": [5]})", "layers[0]: must be an object"},
        {R"({"layers": [{"name": "a", "objects": {"name": "x"}}]})",
         "layers[0]: \"objects\" must be a list"},
        {R"({"layers": [{"name": "a", "objects": ["x"]}]})",
         "layers[0].objects[0]: must be an object"},
        {R"({"layers": [], "viewpoints": {}})", "scene: \"viewpoints\" must be a list"},
        {R"({"layers": [], "viewpoints": [{"name": "v", "eye": [1,2,3], "target": [1,2,3]}]})",
         "viewpoints[0]: \"eye\" and \"target\" must differ"},
        {R"({"layers": [], "viewpoints": [{"name": "v", "eye": [1,2,3], "target": [0,0,0]},
                                          {"name": "v", "eye": [1,2,3], "target": [0,0,0]}]})",
         "viewpoints[1]: the name \"v\" is used twice"},
        {R"({"layers": [], "paths": [{"name": "p", "seconds": 0, "keys": []}]})",
         "paths[0]: \"seconds\" must be positive and at most 3600"},
        {R"({"layers": [], "paths": [{"name": "p", "keys": [{"eye": [0,0,1], "target": [1,0,0]}, 7]}]})",
         "paths[0].keys[1]: must be an object"},
        {R"({"layers": [{"name": "a"}], "pipeClasses": [{"name": "c", "layers": [1]}]})",
         "pipeClasses[0]: \"layers\" must be a list of layer names"},
    };
    for (const Case& c : cases) {
        Scene s;
        // A marker set before the call. A parser that filled the caller's scene while still
        // reading would overwrite it before reaching the fault, and the last check of the loop
        // would notice.
        s.name = "kept";
        std::string error;
        EXPECT_FALSE(ParseScene(c.json, "bad.json", &s, &error)) << c.json;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the file name has to come first, not merely appear somewhere.
        EXPECT_EQ(error.rfind("bad.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_EQ(s.name, "kept");  // a refused scene changes nothing
    }
}

// The upper bounds are inclusive: a ground width of 20000, a size of 10000, a path of 3600 seconds
// and coordinates of exactly -100000 and 100000 load. The lower bound for lengths is exclusive,
// since the refused rows above include 0 while 0.5 and 0.1 pass here. An object without a "kind"
// is accepted too when it has a position and a size.
TEST(SceneJson, TheLimitsThemselvesAreAccepted) {
    Scene s;
    std::string error;
    ASSERT_TRUE(ParseScene(R"({"ground": {"width": 20000, "depth": 0.5}, "holeRadius": 1000,
        "layers": [{"name": "a", "objects": [
          {"name": "x", "position": [-100000, 100000], "size": [10000, 0.1, 10000]}]}],
        "paths": [{"name": "p", "seconds": 3600, "keys": [{"eye": [0,0,1], "target": [0,0,0]},
                                                       {"eye": [0,0,2], "target": [0,0,0]}]}]})",
                           "ok.json", &s, &error))
        << error;
    EXPECT_EQ(s.groundWidth, 20000);
    EXPECT_EQ(s.paths[0].seconds, 3600);
}

// The reader has to look at the type of the path before it reads, because two of these paths would
// keep a plain read busy or waiting without end. A regression there shows up as a hanging test
// rather than a failed one.
TEST(InputFile, OnlyRegularFilesWithinTheBoundAreRead) {
    QTemporaryDir dir;
    QString fifo = dir.filePath("fifo");
    // mkfifo is a POSIX call that takes a byte string, hence the conversion to the local encoding.
    // It is asserted because without the FIFO its row would fail for another reason, a missing
    // file.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QString small = dir.filePath("small.json");
    QFile f(small);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0123456789abcdef");  // 16 bytes
    // QFile buffers what is written, so the file must be closed before the reader looks at it.
    // Otherwise its size could still be 0 and the row with a limit of 15 would not be refused.
    f.close();
    struct Case {
        QString path;
        // The largest size accepted, inclusive: the 16-byte file is refused with a limit of 15 and
        // read with a limit of 16.
        int64_t limit;
        const char* fault;  // null: read
    } cases[] = {
        {"/nonexistent/城区.json", kMaxInputFileBytes, "No such file"},
        {"/dev/zero", kMaxInputFileBytes, "not a regular file"},  // would never end
        {fifo, kMaxInputFileBytes, "not a regular file"},         // would wait for a writer
        {dir.path(), kMaxInputFileBytes, "not a regular file"},
        {small, 15, "larger than"},
        {small, 16, nullptr},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that both outcomes show: a successful read replaces the content
        // instead of appending to it, and a refused one leaves it alone.
        QByteArray bytes = "kept";
        std::string error;
        bool read = ReadInputFile(c.path, &bytes, &error, c.limit);
        if (c.fault == nullptr) {
            EXPECT_TRUE(read) << error;
            EXPECT_EQ(bytes, "0123456789abcdef");
            // The remaining checks are about the message and the untouched buffer, which apply to
            // refusals alone.
            continue;
        }
        EXPECT_FALSE(read) << c.path.toStdString();
        EXPECT_EQ(error.rfind(c.path.toStdString() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_EQ(bytes, "kept");
    }
    // The scene and project readers go through it.
    Scene s;
    Project p;
    std::string error;
    // Neither loader is given a limit here. If one of them opened its path directly, this FIFO or
    // the endless device below would block it.
    EXPECT_FALSE(LoadSceneFile(fifo, &s, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(LoadProjectFile("/dev/zero", &p, &error));
    EXPECT_NE(error.find("/dev/zero: not a regular file"), std::string::npos) << error;
}

// The record tree is two levels deep, so the test covers nested records as well as the top list.
// Ids, names and buffers are compared one by one first, which makes a loss easier to locate than
// the comparison of the complete JSON at the end.
TEST(ProjectFile, RecordsRoundTripWithBinaryBuffers) {
    QTemporaryDir dir;
    Project p;
    p.scenePath = "scene.json";
    zkv3d::ProjectDataRecord r;
    GuidFromText("{1D626B4F-9717-403B-9BE5-BC3D6BF41F3B}", &r.id);
    r.name = "界面菜单数据";
    zkv3d::ProjectDataRecord child;
    child.id = NewGuid();
    child.name = "菜单";
    child.buffers.push_back({0x00, 0xFF, 0x3C, 0xB6, 0xAB, 0x0A});  // bytes of any value, GBK too
    // An empty buffer is still an entry. Dropping it on writing or reading would shift the
    // positions of the buffers after it, and the comparison of the buffer lists would fail on the
    // count, 1 instead of 2.
    child.buffers.push_back({});
    // push_back stores a copy, so the child has to be complete before this line, and the record
    // before it goes into the project. The local objects stay unchanged and serve as the expected
    // values after loading.
    r.children.push_back(child);
    p.records.push_back(r);
    QString path = dir.filePath("p.zkproj");
    std::string error;
    ASSERT_TRUE(SaveProjectFile(path, p, &error)) << error;
    Project back;
    ASSERT_TRUE(LoadProjectFile(path, &back, &error)) << error;
    EXPECT_EQ(back.scenePath, "scene.json");
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0].id, r.id);
    EXPECT_EQ(back.records[0].name, "界面菜单数据");
    ASSERT_EQ(back.records[0].children.size(), 1u);
    EXPECT_EQ(back.records[0].children[0].id, child.id);
    // Comparing the vectors covers the number of buffers, their order and their bytes at once.
    EXPECT_EQ(back.records[0].children[0].buffers, child.buffers);
    // Writing again gives the same bytes: nothing is lost or reordered.
    EXPECT_EQ(ProjectToJson(back), ProjectToJson(p));
    // A relative scene path is taken from the folder that holds the project file, not from the
    // working directory, while an absolute one is returned as it stands. The scene need not exist:
    // nothing in this test creates scene.json.
    EXPECT_EQ(ResolveScenePath(path, "scene.json"), dir.filePath("scene.json"));
    EXPECT_EQ(ResolveScenePath(path, "/abs/s.json"), "/abs/s.json");
}

// Faults inside nested records are located by the full chain of list positions, such as
// "data[0].children[0]" for the first child of the first record. The reader therefore has to pass
// the position so far down to each level.
TEST(ProjectFile, BadProjectsAreRefusedWithTheFileAndTheFault) {
    struct Case {
        const char* json;
        const char* fault;
    } cases[] = {
        {"not json", "bad.zkproj: line 1"},
        {R"({"data": []})", "\"scene\""},
        {R"({"scene": "", "data": [{"id": "nope"}]})", "data[0]: \"id\" must be a GUID"},
        {R"({"scene": "", "data": [{"id": "{1D626B4F-9717-403B-9BE5-BC3D6BF41F3B}", "buffers": ["@@@"]}]})",
         "data[0].buffers[0]: not base64"},
        {R"({"scene": "", "data": [{"id": "{1D626B4F-9717-403B-9BE5-BC3D6BF41F3B}", "children": [{"id": 5}]}]})",
         "data[0].children[0]"},
    };
    // A fresh project and message for every row, so a message left from an earlier row cannot
    // satisfy a later one.
    for (const Case& c : cases) {
        Project p;
        std::string error;
        EXPECT_FALSE(ParseProject(c.json, "bad.zkproj", &p, &error)) << c.json;
        EXPECT_EQ(error.rfind("bad.zkproj: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

TEST(ProjectFile, SavingReplacesTheFileWholeAndNamesItOnFailure) {
    QTemporaryDir dir;
    QString path = dir.filePath("p.zkproj");
    Project p;
    p.scenePath = "old.json";
    std::string error;
    ASSERT_TRUE(SaveProjectFile(path, p, &error));
    p.scenePath = "new.json";
    // The second save goes to a path that already exists, so it has to replace the file where the
    // first one created it.
    ASSERT_TRUE(SaveProjectFile(path, p, &error));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.zkproj"});
    Project back;
    ASSERT_TRUE(LoadProjectFile(path, &back, &error));
    EXPECT_EQ(back.scenePath, "new.json");
    // The folder "missing" does not exist, and saving does not create it: the save has to fail,
    // and the message has to contain the path that was asked for.
    EXPECT_FALSE(SaveProjectFile(dir.filePath("missing/p.zkproj"), p, &error));
    EXPECT_NE(error.find("missing/p.zkproj"), std::string::npos) << error;
}

// A save that fails names the file and the real cause of the step that failed: a full disk says
// so, never "Unknown error" or another step's cause.
TEST(ProjectFile, AFailedSaveNamesTheCause) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.zkproj");
    Project p;
    p.scenePath = "scene.json";
    std::string error;
    // The file is put in place first, so the counted save below and the failing ones after it all
    // start from an existing file and take the same steps.
    ASSERT_TRUE(SaveProjectFile(path, p, &error)) << error;
    // Zeros mean that no call fails. The count read below is taken as that of the single save in
    // between, so this call also has to start the count afresh.
    viewer::testing::SetFileCallFaults(0, 0);
    ASSERT_TRUE(SaveProjectFile(path, p, &error)) << error;
    // Read right after the save and before the faults are set again. It bounds the loop below, so
    // a save that gains a step is covered without a change here.
    const long calls = viewer::testing::FileCallsMade();
    for (const int cause : {ENOSPC, EDQUOT, EACCES, EROFS, EIO}) {
        long failed = 0;
        // Calls are numbered from 1, as 0 stands for no fault. With a count of 5, for example, the
        // save would run five times for each cause, with call 1 failing, then call 2, and so on to
        // call 5.
        for (long at = 1; at <= calls; ++at) {
            viewer::testing::SetFileCallFaults(at, 0, cause);
            // A message left by the previous round would otherwise pass for the one expected from
            // this round.
            error.clear();
            const bool saved = SaveProjectFile(path, p, &error);
            // The fault is switched off before anything else happens, so that it cannot reach file
            // calls made outside the save.
            viewer::testing::SetFileCallFaults(0, 0);
            if (saved)
                continue;  // a step whose failure loses nothing, such as flushing the folder
            ++failed;
            // The whole message is compared. A later clean-up call that overwrote errno would
            // change the cause, so the save has to keep the value from the step that failed.
            EXPECT_EQ(error, path.toStdString() + ": " + std::strerror(cause)) << "call " << at;
        }
        // Guards against an empty test: if the faults were not delivered, every save would succeed
        // and the loop would have checked no message at all. At least three failing steps are
        // required for each cause.
        EXPECT_GT(failed, 2) << std::strerror(cause);
    }
}

// Every step of a project save fails in turn, or the save is killed right before it: the file
// holds the old or the new project, whole, the next save succeeds and nothing is left beside it.
TEST(ProjectFile, EveryStepOfASaveLeavesTheOldOrTheNewProject) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.zkproj");
    // Connects the general sweep to the file calls of the viewer. The sweep picks the call that
    // fails or the call at which the process ends, and these functions pass the choice on and
    // report the count.
    xui::testing::CallSeam seam;
    seam.set = [](long failAt, long endAt) { viewer::testing::SetFileCallFaults(failAt, endAt); };
    seam.clear = [] { viewer::testing::SetFileCallFaults(0, 0); };
    seam.made = [] { return viewer::testing::FileCallsMade(); };
    seam.endedStatus = viewer::testing::kEndedAtFileCall;
    // The four rows are the two starting states, an old project or no file, each combined with
    // failing calls and with kills.
    struct Case {
        const char* label;
        bool fileExists;
        bool kill;
    } cases[] = {
        {"project save, failing calls", true, false},
        {"project save, kills", true, true},
        {"first project save, failing calls", false, false},
        {"first project save, kills", false, true},
    };
    xui::testing::SweepFigures total;
    for (const Case& c : cases) {
        xui::testing::SaveUnderFaults subject;
        subject.prepare = [&] {
            // The starting state is rebuilt from nothing, since an earlier save may have left
            // either project behind. Removing a file that is not there merely returns false.
            QFile::remove(path);
            if (c.fileExists) {
                Project old;
                old.scenePath = "old.json";
                std::string error;
                // A failed ASSERT returns from the function it stands in, which here is the lambda
                // alone, and it compiles because the lambda returns nothing.
                ASSERT_TRUE(SaveProjectFile(path, old, &error)) << error;
            }
        };
        subject.save = [&] {
            Project p;
            p.scenePath = "new.json";
            p.records.emplace_back();
            p.records[0].name = "界面菜单数据";
            // A large buffer makes the new file much longer than the old one: 100000 bytes take
            // 133336 characters in base64. A file cut off partway then differs from both whole
            // versions.
            p.records[0].buffers.push_back(std::vector<uint8_t>(100000, 0xAB));
            std::string error;
            // The message is dropped, because failing is an ordinary outcome here and only success
            // or failure is passed on.
            return SaveProjectFile(path, p, &error);
        };
        subject.read = [&] {
            QFile f(path);
            // The raw bytes are returned without parsing, so a damaged file is seen as it is. The
            // marker keeps an absent file apart from an empty one, which matters when the first
            // save is interrupted.
            return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(none)");
        };
        subject.litter = [&] {
            // Hidden entries are asked for explicitly, since Qt leaves them out otherwise and a
            // temporary file whose name starts with a dot would go unnoticed.
            const QStringList names =
                QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            // An empty result means nothing was left over. That also holds for an empty folder, as
            // after a first save that never took effect, because joining no names gives an empty
            // string.
            return names == QStringList{"p.zkproj"} ? std::string() : names.join(" ").toStdString();
        };
        const xui::testing::SweepFigures figures =
            xui::testing::SweepFaults(seam, subject, c.kill, c.label);
        std::cout << c.label << ": " << figures.points << " fault points, " << figures.lost
                  << " lost, " << figures.litter << " left litter\n";
        total.points += figures.points;
        total.lost += figures.lost;
        total.litter += figures.litter;
    }
    std::cout << "project save: " << total.points << " fault points, " << total.lost << " lost\n";
    // Checked after the four sweeps, so a loss in one of them does not keep the others from
    // running and printing their figures.
    EXPECT_EQ(total.lost, 0);
    EXPECT_EQ(total.litter, 0);
}
