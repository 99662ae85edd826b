// Placeholder so the model library has a source until the model store lands.
