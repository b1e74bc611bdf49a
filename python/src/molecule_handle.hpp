// A molecule read for Python: the model every function of the module
// works on, its partition function, and the path it was read from.
#pragma once

#include <memory>
#include <string>

#include "lte/partition.hpp"
#include "molfile/model.hpp"

namespace rotlines_py {

class MoleculeHandle {
 public:
  MoleculeHandle(std::string path, molfile::Model model)
      : path_(std::move(path)), model_(std::move(model)), partition_(model_) {}
  MoleculeHandle(const MoleculeHandle&) = delete;
  MoleculeHandle& operator=(const MoleculeHandle&) = delete;

  const std::string& path() const { return path_; }
  const molfile::Model& model() const { return model_; }
  // Q(T) of the model; it refers to the model, which never moves.
  const lte::Partition& partition() const { return partition_; }

 private:
  std::string path_;
  molfile::Model model_;
  lte::Partition partition_;
};

using Molecule = std::shared_ptr<const MoleculeHandle>;

}  // namespace rotlines_py
