// Runs the examples of a Markdown file and checks their output.
//
//   readme_examples [--path DIR]... [--examples DIR] [--name NAME] FILE.md
//
// A fenced block whose info string is `console` is an example.  Each line
// of it that starts with "$ " is a command (a command whose line ends in a
// backslash goes on to the next line); the lines after it, up to the next
// command or the end of the block, are what it prints, standard output
// and standard error together.  The commands run one after the other with
// /bin/sh in one scratch folder per Markdown file, which starts as a copy
// of the examples folder; each --path folder is put in front of PATH, and
// LC_ALL is C so that sorted listings and messages do not vary.
// Blanks at the end of a line are not compared.  Failures name the file as
// NAME (default: the file name as given) and the line.
//
// The line right before a fenced block (of any kind) may say
//   <!-- file: NAME -->        the block's content is written to NAME in the
//                              scratch folder when the file is read that far;
//   <!-- not run: REASON -->   a console block that is shown but not run.
//
// Exit status 0 when every example printed what the file says, 1 when one
// did not (each is reported on standard error), 2 when the checks could
// not be made.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_process.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int command_timeout_seconds = 60;

struct Command {
  int line = 0;                        // line of the "$ " in the file
  std::string text;                    // what sh runs
  std::vector<std::string> expected;  // the lines shown after it
};

std::vector<std::string> read_lines(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string_view trim_end(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s) {
  s = trim_end(s);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// The text between "<!-- KEY:" and "-->" when `line` is such a comment.
bool marker(std::string_view line, std::string_view key, std::string& value) {
  line = trim(line);
  const std::string open = "<!-- " + std::string(key) + ":";
  if (line.substr(0, open.size()) != open) return false;
  if (line.size() < open.size() + 3 || line.substr(line.size() - 3) != "-->") return false;
  value = std::string(trim(line.substr(open.size(), line.size() - open.size() - 3)));
  return true;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(text, start, end - start);
    start = end + 1;
  }
  return lines;
}

struct RunResult {
  std::string output;
  std::string how_it_ended;  // empty for an exit with any status
};

// Runs `command` with sh in `dir`, standard input empty, standard output
// and standard error into one pipe so that their order is kept.
RunResult run_shell(const std::string& command, const fs::path& dir, const std::string& path_env) {
  testsupport::Launch launch;
  launch.args = {"-c", command};
  launch.dir = dir;
  launch.extra_env = {"PATH=" + path_env, "LC_ALL=C"};
  launch.merged_output = true;
  launch.process_group = true;  // what the command starts goes with it
  const testsupport::Ended r = testsupport::run("/bin/sh", launch, "", command_timeout_seconds);
  RunResult result;
  result.output = r.out;
  if (r.hung) {
    result.how_it_ended = "killed after " + std::to_string(command_timeout_seconds) + " s";
  } else if (r.signal != 0) {
    result.how_it_ended = "killed by signal " + std::to_string(r.signal);
  } else if (r.status == 127 && result.output.empty()) {
    result.how_it_ended = "sh could not be started";
  }
  return result;
}

bool same_lines(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (trim_end(a[i]) != trim_end(b[i])) return false;
  }
  return true;
}

void print_indented(std::ostream& out, const std::vector<std::string>& lines) {
  if (lines.empty()) out << "    (nothing)\n";
  for (const std::string& l : lines) out << "    " << l << '\n';
}

class Checker {
 public:
  Checker(std::string doc_name, fs::path scratch, std::string path_env)
      : doc_name_(std::move(doc_name)), scratch_(std::move(scratch)), path_env_(std::move(path_env)) {}

  void run(const Command& c) {
    ++run_;
    const RunResult r = run_shell(c.text, scratch_, path_env_);
    const std::vector<std::string> got = split_lines(r.output);
    if (r.how_it_ended.empty() && same_lines(got, c.expected)) return;
    ++failed_;
    std::ostream& out = std::cerr;
    out << doc_name_ << ':' << c.line << ": the example's output differs\n";
    out << "  $ " << c.text << '\n';
    if (!r.how_it_ended.empty()) out << "  (" << r.how_it_ended << ")\n";
    out << "  expected:\n";
    print_indented(out, c.expected);
    out << "  got:\n";
    print_indented(out, got);
    std::size_t i = 0;
    while (i < got.size() && i < c.expected.size() && trim_end(got[i]) == trim_end(c.expected[i])) ++i;
    out << "  first difference in output line " << i + 1 << "\n\n";
  }

  void write_file(int line, const std::string& name, const std::vector<std::string>& content) {
    const fs::path target = scratch_ / name;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    for (const std::string& l : content) out << l << '\n';
    if (!out) {
      ++failed_;
      std::cerr << doc_name_ << ':' << line << ": cannot write " << target << "\n";
    }
  }

  void not_run() { ++not_run_; }
  int failed() const { return failed_; }
  int count() const { return run_; }
  int skipped() const { return not_run_; }

 private:
  std::string doc_name_;
  fs::path scratch_;
  std::string path_env_;
  int run_ = 0;
  int failed_ = 0;
  int not_run_ = 0;
};

// The commands of one console block, lines [first, last) of the file.
std::vector<Command> parse_console(const std::vector<std::string>& block, int first_line,
                                   const std::string& doc_name) {
  std::vector<Command> commands;
  for (std::size_t i = 0; i < block.size(); ++i) {
    const std::string& l = block[i];
    const int line_no = first_line + static_cast<int>(i);
    if (l == "$" || l.rfind("$ ", 0) == 0) {
      Command c;
      c.line = line_no;
      c.text = l.size() > 2 ? l.substr(2) : "";
      while (!c.text.empty() && c.text.back() == '\\' && i + 1 < block.size()) {
        c.text += '\n';
        c.text += block[++i];
      }
      commands.push_back(std::move(c));
    } else if (commands.empty()) {
      throw std::runtime_error(doc_name + ":" + std::to_string(line_no) +
                               ": a console block must start with a \"$ \" command");
    } else {
      commands.back().expected.push_back(l);
    }
  }
  return commands;
}

struct Options {
  std::vector<std::string> paths;
  fs::path examples;
  fs::path doc;
  std::string name;
};

constexpr const char* usage =
    "usage: readme_examples [--path DIR]... [--examples DIR] [--name NAME] FILE.md";

Options parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--path" && i + 1 < argc) {
      o.paths.emplace_back(fs::absolute(argv[++i]).string());
    } else if (a == "--examples" && i + 1 < argc) {
      o.examples = fs::absolute(argv[++i]);
    } else if (a == "--name" && i + 1 < argc) {
      o.name = argv[++i];
    } else if (o.doc.empty() && !a.empty() && a[0] != '-') {
      o.doc = argv[i];
    } else {
      throw std::runtime_error(usage);
    }
  }
  if (o.doc.empty()) throw std::runtime_error(usage);
  if (o.name.empty()) o.name = o.doc.string();
  return o;
}

fs::path make_scratch() {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/readme-examples-XXXXXX";
  if (mkdtemp(templ.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch folder: " + std::string(std::strerror(errno)));
  }
  return templ;
}

int check(const Options& o) {
  const std::vector<std::string> lines = read_lines(o.doc);
  const std::string& doc_name = o.name;
  const fs::path scratch = make_scratch();
  if (!o.examples.empty()) {
    fs::copy(o.examples, scratch, fs::copy_options::recursive);
  }
  std::string path_env;
  for (const std::string& p : o.paths) path_env += p + ":";
  const char* old_path = std::getenv("PATH");
  path_env += old_path && *old_path ? old_path : "/usr/bin:/bin";

  Checker checker(doc_name, scratch, path_env);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view fence_line = trim(lines[i]);
    if (fence_line.rfind("```", 0) != 0) continue;
    const std::string info(trim(fence_line.substr(3)));
    const std::size_t indent = lines[i].find('`');
    const int open_line = static_cast<int>(i) + 1;
    std::vector<std::string> block;
    std::size_t j = i + 1;
    for (; j < lines.size() && trim(lines[j]) != "```"; ++j) {
      std::string l = lines[j];
      std::size_t k = 0;
      while (k < indent && k < l.size() && l[k] == ' ') ++k;
      block.push_back(l.substr(k));
    }
    const std::string before = i > 0 ? lines[i - 1] : "";
    std::string value;
    if (marker(before, "file", value)) {
      checker.write_file(open_line - 1, value, block);
    } else if (info == "console") {
      if (marker(before, "not run", value)) {
        checker.not_run();
      } else {
        for (const Command& c : parse_console(block, open_line + 1, doc_name)) checker.run(c);
      }
    }
    i = j;
  }

  std::cout << doc_name << ": " << checker.count() << " commands run, " << checker.failed()
            << " failed, " << checker.skipped() << " examples not run\n";
  if (checker.failed() > 0) {
    std::cerr << "scratch folder kept: " << scratch.string() << '\n';
    return 1;
  }
  std::error_code ec;
  fs::remove_all(scratch, ec);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return check(parse_options(argc, argv));
  } catch (const std::exception& e) {
    std::cerr << "readme_examples: " << e.what() << '\n';
    return 2;
  }
}
