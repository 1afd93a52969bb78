#pragma once
// Whether a database holds the save's table, judged by what SQL itself reports of the table (its
// columns, their types, its primary key and that key's collation), never by the text that created it:
// a tool that rebuilt the table with lower-case words, quotes, other spacing or another order of its
// constraints made the same table. The save's table is
//   preferences(key TEXT PRIMARY KEY NOT NULL, value)
// a row-id table (STRICT or not) of exactly these two columns: `key` with text affinity is the whole
// primary key and compares bytes (BINARY); `value` keeps whatever it is given (no type, BLOB, or ANY
// in a STRICT table), so a number stays a number and a text stays a text. Names compare as SQL does,
// whatever their case.
struct sqlite3;

namespace engine {

enum class SaveSchema {
    Empty,        // nothing yet
    Ours,         // the table and its key index only
    OursAndMore,  // the table, and other objects (triggers, views, tables, indexes)
    Foreign,      // no table of this format
    Unlisted,     // the schema cannot be read
};

SaveSchema inspectSaveSchema(sqlite3* handle);

}  // namespace engine
