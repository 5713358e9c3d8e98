#pragma once
// SceneDump: the running scene as JSON, for tests and QA scripts. Each node becomes an object
//   { "kind", "tag", "name", "z", "position": [x, y], "bbox": [x, y, w, h] (world space),
//     "visible", "opacity", …the kind's own fields…, "children": [ … ] }
// in drawing order. A transition also lists its "inScene" and "outScene". Game thread only.

#include <string>

namespace Json {
class Value;
}

namespace pf {

class Node;

class SceneDump {
public:
    static void dumpNode(const Node* node, Json::Value& out);
    // The running scene as indented JSON text ("null" when no scene runs).
    static std::string dumpRunningScene();
    static std::string dumpToString(const Node* node);
    // Writes the dump of the running scene to a file (atomic). False when it cannot.
    static bool writeRunningScene(const std::string& path);
};

}  // namespace pf
