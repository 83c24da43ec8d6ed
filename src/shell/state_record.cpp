/*
 * Builds the two state dumps by running a sink over VisitGameState: StateRecorder for bytes,
 * StateSchemaWriter for text, where each Begin call writes a line and indents two spaces deeper
 * until its End call.
 */
#include "shell/state_record.h"

void StateSchemaWriter::Line(const char* name, const std::string& rest) {
  text_.append(2 * static_cast<size_t>(depth_), ' ');
  // An element of an array or list arrives with a null name and is written as "-".
  text_ += name != nullptr ? name : "-";
  text_ += ' ';
  text_ += rest;
  text_ += '\n';
}

void StateSchemaWriter::BeginRecord(const char* name) {
  Line(name, "{");
  ++depth_;
}

// The closing brace sits at the record's own depth, under its name.
void StateSchemaWriter::EndRecord() {
  --depth_;
  text_.append(2 * static_cast<size_t>(depth_), ' ');
  text_ += "}\n";
}

void StateSchemaWriter::BeginArray(const char* name, size_t length) {
  Line(name, "[" + std::to_string(length) + "]");
  ++depth_;
}

void StateSchemaWriter::BeginList(const char* name, size_t capacity) {
  Line(name, "list " + std::to_string(capacity));
  ++depth_;
}

void RecordGameState(std::vector<uint8_t>* bytes) {
  StateRecorder recorder(bytes);
  VisitGameState(recorder);
  recorder.Finish();
}

std::string GameStateSchema() {
  StateSchemaWriter writer;
  VisitGameState(writer);
  return writer.Text();
}
