#pragma once
// Small ASCII FBX files for the reader, rig and cache tests.
//
// kMinimalRig: an armature with Hips (depth 1) and Leg_L (depth 2) below
// it, a lamp that is skipped, and the mesh "Body": a quad (0, 1, 2, 3) and a
// triangle (1, 4, 2) with per-polygon-vertex normals and UVs, skinned by
// three clusters (one names no model). One take gives Hips three
// translation keys, with Y stopping after two, and two rotation keys about X.

#include <string>

namespace fbxfixture {

inline const std::string kMinimalRig = R"(; FBX 6.1.0 project file
FBXHeaderExtension:  {
    FBXHeaderVersion: 1003
}
Objects:  {
    Model: "Model::Lamp01", "Light" {
        Properties60:  {
            Property: "Lcl Translation", "Lcl Translation", "A+",9,9,9
            Nested:  {
                Property: "Lcl Rotation", "Lcl Rotation", "A+",9,9,9
            }
        }
    }
    Model: "Model::Armature", "Null" {
        Properties60:  {
            Property: "Lcl Translation", "Lcl Translation", "A+",0,0,0
            Property: "Lcl Rotation", "Lcl Rotation", "A+",0,0,0
        }
    }
    Model: "Model::Hips", "Limb" {
        Version: 232
        Properties60:  {
            Property: "Lcl Translation", "Lcl Translation", "A+",0.5,0.25,2
            Property: "Lcl Rotation", "Lcl Rotation", "A+",0,0,0
            Property: "LimbLength", "double", "",0.75
        }
    }
    Model: "Model::Leg_L", "Limb" {
        Properties60:  {
            Property: "Lcl Translation", "Lcl Translation", "A+",0,0,-1
            Property: "Lcl Rotation", "Lcl Rotation", "A+",0,0,0
        }
    }
    Model: "Model::Body", "Mesh" {
        Version: 232
        Vertices: 0,0,0,1,0,0,1,1,0,
        0,1,0,2,0.5,0
        PolygonVertexIndex: 0,1,2,-4,1,4,-3
        GeometryVersion: 124
        LayerElementNormal: 0 {
            Version: 101
            Normals: 0,0,1,0,0,1,0,0,1,0,0,1,
            0,0,1,0,0,1,0,0,1
        }
        LayerElementUV: 0 {
            UV: 0,0,1,0,1,1,0.5,0.5
            UVIndex: 0,1,2,3,1,3,2
        }
    }
    Deformer: "Deformer::Skin Body", "Skin" {
        Version: 100
    }
    Deformer: "SubDeformer::Cluster Body Hips", "Cluster" {
        Indexes: 0,1,2
        Weights: 1,0.5,0.25
    }
    Deformer: "SubDeformer::Cluster Body Leg_L", "Cluster" {
        Indexes: 1,2,3,4
        Weights: 0.5,0.75,1,1
    }
    Deformer: "SubDeformer::Cluster Body Tail", "Cluster" {
        Indexes: 0
        Weights: 1
    }
}
Connections:  {
    Connect: "OO", "Model::Hips", "Model::Armature"
    Connect: "OO", "Model::Leg_L", "Model::Hips"
    Connect: "OO", "Model::Body", "Model::Scene"
    Connect: "OO", "SubDeformer::Cluster Body Hips", "Model::Hips"
}
Takes:  {
    Current: "Take 001"
    Take: "Take 001" {
        FileName: "Take_001.tak"
        Model: "Model::Hips" {
            Version: 1.1
            Channel: "Transform" {
                Channel: "T" {
                    Channel: "X" {
                        Default: 0
                        KeyCount: 3
                        Key: 
                            0,1,L,
                            1,2,L,
                            2,3,L
                        Color: 1,0,0
                    }
                    Channel: "Y" {
                        Key: 
                            0,4,L,1,5,L
                    }
                    Channel: "Z" {
                        Key: 
                            0,6,L,1,7,L,2,8,L
                    }
                }
                Channel: "R" {
                    Channel: "X" {
                        Key: 
                            0,0,L,1,90,L
                    }
                }
                Channel: "S" {
                    Channel: "X" {
                        Key: 
                            0,5,L
                    }
                }
            }
        }
    }
}
)";

}  // namespace fbxfixture
